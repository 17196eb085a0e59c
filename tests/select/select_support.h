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
#include "chess/legal.h"
#include "select/choice.h"
#include "select/fastchoice.h"
#include "support/positions.h"

inline constexpr const char* StartFen = OrthodoxStartFEN.data();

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

// The legal moves, castling included, as the thinking thread lists them.
inline TMoveList LegalList(const TPosition& pos) {
  TMoveList legal;
  GenLegalMoves(legal, pos, true);
  return legal;
}

// The programs' choice as the thinking thread makes it, in a game of history.
inline TMove Choose(const TPosition& pos, TRandom& random, TChoiceTrace* trace = nullptr, TMoveHistory history = {},
                    const TSearchLimits& limits = {}) {
  const TMoveList legal = LegalList(pos);
  return ChooseMove({.Position = pos, .Legal = legal.View(), .History = history, .Limits = limits}, random, trace);
}

// A tie-break that ties every move: the search then proves every move tied
// for the best tactical score, so the choice holds all of them.
class TNoTieBreak final : public TTieBreak {
 public:
  std::int32_t Score(TMove) override { return 0; }
};

// The moves tied for the best tactical score as the search of the choice
// finds them among moves, in their order, and that score.
inline std::vector<TMove> TiedMoves(const TPosition& pos, std::span<const TMove> moves, std::int32_t& best) {
  TMoveList tied;
  TNoTieBreak tieBreak;
  TChoice choice;
  FastChoice(pos, moves, tieBreak, TSearchLimits{}, tied, choice);
  best = choice.Score;
  return {tied.begin(), tied.end()};
}
