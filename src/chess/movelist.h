// The one move-list type: a fixed buffer of packed moves and its count, big
// enough for every generation, so that filling one allocates nothing.
#pragma once

#include <array>
#include <span>

#include "chess/board.h"

// Capacity of every move list. No placement can produce more pseudo-legal
// moves (80 pieces of at most 30 moves each, a queen's on 10x8), so a list
// is always complete; the append rule still refuses to write past the end.
constexpr int MaxMoves = 2560;

struct TMoveList {
  std::array<TMove, MaxMoves> Moves;
  int Count = 0;

  // Appends while there is room (the append rule); drops the move otherwise.
  void Add(TMove move) {
    if (Count < MaxMoves) Moves[Count++] = move;
  }
  void Clear() { Count = 0; }
  bool Empty() const { return Count == 0; }
  int Size() const { return Count; }
  TMove operator[](int i) const { return Moves[i]; }
  TMove& operator[](int i) { return Moves[i]; }
  const TMove* begin() const { return Moves.data(); }
  const TMove* end() const { return Moves.data() + Count; }
  TMove* begin() { return Moves.data(); }
  TMove* end() { return Moves.data() + Count; }
  std::span<const TMove> View() const { return {Moves.data(), static_cast<std::size_t>(Count)}; }
};
