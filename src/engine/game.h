// The game both protocols drive: the position it started from and every
// position since, so that a move or a take-back costs constant work. UCI's
// "position" builds it afresh; XBoard's commands play and take back moves on
// it. No position (NoPosition) until one is set: "go" then answers 0000.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "chess/board.h"
#include "select/positional.h"

// The position before any "position" command: a board without squares, so
// that "go" finds no move and "board" shows only border cells.
TPosition NoPosition();

class TGame {
 public:
  // Positions kept for take-backs: far more than a game has, while a
  // position line of millions of moves costs bounded memory.
  static constexpr std::size_t KeptPositions = 1024;

  TGame() { Clear(); }
  void Clear();
  void Start(const TPosition& start);
  // Plays move (interface notation of variant; "0000" passes). False, the
  // game unchanged, when it names no legal move.
  bool Play(std::string_view move, std::string_view variant);
  // Takes back plies moves; false, the game unchanged, when fewer are kept.
  bool TakeBack(std::size_t plies);

  const TPosition& Position() const { return Positions.back(); }
  // Moves played since the start (all of them, kept or not).
  std::size_t Plies() const { return PlyCount; }
  // The last moves as played, as many as the move choice reads.
  std::vector<std::string> Recent() const;

 private:
  void Push(const TPosition& pos, std::string_view move);

  std::deque<TPosition> Positions;
  std::deque<std::string> Moves;  // Moves[i] led to Positions[i + 1]
  std::size_t PlyCount = 0;
  bool Started = false;
};
