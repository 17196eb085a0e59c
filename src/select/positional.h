// Positional evaluation: ten small terms for a root move.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "chess/board.h"

// The ten terms in the order of the sum and of the log line:
// TurnKindPenalty, CentreDistance, CastlingBonus, EnPassantBonus,
// PassedPawnBonus, CheckBonus, PawnScore, ActivityScore, RepeatPenalty,
// ReturnPenalty.
struct TPositionalTerms {
  std::array<std::int32_t, 10> Term{};
  // - t1 - t2 + t3 + t4 + t5 + t6 + t7 + t8 - t9 - t10
  std::int32_t Sum() const;
};

// The terms of move (generated for pos), reading MoveHistory; logs nothing.
// What it derives from the board of pos is kept for the next call on the
// same thread: the terms of further moves of pos cost less.
TPositionalTerms PositionalTerms(const TPosition& pos, TMove move);

// The log line "%-5s - %.2d - ... = %-.2d" of a move and its terms.
std::string EvaluationLine(TMove move, const TPositionalTerms& terms);

// The sum of the terms; passes the evaluation line to the log (tag true).
std::int32_t PositionalScore(const TPosition& pos, TMove move);

// Pawn structure and knight/diagonal activity of the side to move.
std::int32_t PawnScore(const TPosition& pos);
std::int32_t ActivityScore(const TPosition& pos);

// True when no enemy pawn stands ahead of the pawn on cell on its own or a
// neighbouring file.
bool IsPassedPawn(const TPosition& pos, Cell cell);
