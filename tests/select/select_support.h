// Small helpers shared by the move-selection tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "chess/board.h"
#include "chess/fen.h"
#include "chess/movegen.h"
#include "chess/variants.h"
#include "log/history.h"
#include "support/positions.h"

inline constexpr const char* StartFen = OrthodoxStartFEN.data();

// Sets MoveHistory for one test and restores it afterwards.
class HistoryScope {
 public:
  explicit HistoryScope(TStringArray moves) : Saved(MoveHistory) { MoveHistory = std::move(moves); }
  ~HistoryScope() { MoveHistory = Saved; }

 private:
  TStringArray Saved;
};

// Every generated move, castling included, in generation order.
inline std::vector<TMove> RootMoves(const TPosition& pos) {
  std::array<TMove, MaxMoves> moves;
  int count = 0;
  GenMoves(moves, count, pos, goCastling);
  return {moves.begin(), moves.begin() + count};
}

// The generated move whose string is text; fails the test and returns 0 when
// the position does not generate it.
inline TMove FindMove(const TPosition& pos, std::string_view text) {
  for (TMove move : RootMoves(pos)) {
    if (MoveToStr(move) == text) return move;
  }
  ADD_FAILURE() << "move " << text << " is not generated";
  return 0;
}
