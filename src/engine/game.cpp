/*
 * Keeps the game as a bounded run of positions and the moves between them: Play copies the current
 * position, applies the move and pushes the result, TakeBack pops, and the oldest entries fall off
 * beyond KeptPositions while PlyCount still counts every move.
 */
#include "engine/game.h"

#include <algorithm>

#include "chess/notation.h"

TPosition NoPosition() {
  TPosition pos{};
  pos.Board.fill(BorderCell);
  pos.CastlingFiles.fill(NoCastling);
  SetEnPassantText(pos, "-");
  return pos;
}

void TGame::Clear() {
  Positions.assign(1, NoPosition());
  Moves.clear();
  PlyCount = 0;
  Started = false;
}

void TGame::Start(const TPosition& start) {
  Positions.assign(1, start);
  Moves.clear();
  PlyCount = 0;
  Started = true;
}

void TGame::Push(const TPosition& pos, std::string_view move) {
  Positions.push_back(pos);
  Moves.emplace_back(move);
  ++PlyCount;
  // Positions holds one more entry than Moves, so dropping both fronts keeps Moves[i] leading to
  // Positions[i + 1].
  if (Positions.size() > KeptPositions) {
    Positions.pop_front();
    Moves.pop_front();
  }
}

bool TGame::Play(std::string_view move, std::string_view variant) {
  if (!Started) return false;
  TPosition next = Position();
  if (!(move == "0000" ? PlayNullMove(next) : PlayMove(next, move, variant))) return false;
  Push(next, move);
  return true;
}

bool TGame::TakeBack(std::size_t plies) {
  // Taking back as many plies as positions are kept would empty Positions, so at least one
  // position always stays.
  if (plies >= Positions.size()) return false;
  for (std::size_t i = 0; i < plies; ++i) {
    Positions.pop_back();
    Moves.pop_back();
  }
  PlyCount -= plies;
  return true;
}

std::vector<std::string> TGame::Recent() const {
  const std::size_t count = std::min(Moves.size(), HistoryReach);
  return {Moves.end() - static_cast<std::ptrdiff_t>(count), Moves.end()};
}
