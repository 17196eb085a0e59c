// Positional evaluation: ten small terms for a root move, the tie-break
// among the moves of equal tactical score.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "chess/board.h"

class TPositionalRoot;

// The game's moves as the interface sent them, oldest first: the last entry
// is the opponent's last move. The history terms compare texts.
using TMoveHistory = std::span<const std::string>;
// How far back the history terms look: a game's history need keep no more.
constexpr std::size_t HistoryReach = 4;

// One term: its name and its sign in the sum (and in the log line).
struct TPositionalTerm {
  const char* Name;
  int Sign;  // +1 or -1
};

// The ten terms in the order of the sum and of the log line.
inline constexpr std::array<TPositionalTerm, 10> PositionalTermTable = {{
    {"TurnKindPenalty", -1},
    {"CentreDistance", -1},
    {"CastlingBonus", +1},
    {"EnPassantBonus", +1},
    {"PassedPawnBonus", +1},
    {"CheckBonus", +1},
    {"PawnScore", +1},
    {"ActivityScore", +1},
    {"RepeatPenalty", -1},
    {"ReturnPenalty", -1},
}};

struct TPositionalTerms {
  std::array<std::int32_t, PositionalTermTable.size()> Term{};
  // Every term with its sign from the table.
  std::int32_t Sum() const;
};

// The terms of move (generated for pos) in a game of history. root holds
// what the terms derive from the board of pos: kept from one call to the
// next, it makes the terms of further moves of pos cheap (it rebuilds itself
// for another position).
TPositionalTerms PositionalTerms(const TPosition& pos, TMove move, TMoveHistory history, TPositionalRoot& root);
// The same with a root of its own, for a single move.
TPositionalTerms PositionalTerms(const TPosition& pos, TMove move, TMoveHistory history);

// The log line "%-5s - %.2d - ... = %-.2d" of a move and its terms, the
// signs taken from the table.
std::string EvaluationLine(TMove move, const TPositionalTerms& terms);

// Pawn structure and knight/diagonal activity of the side to move.
std::int32_t PawnScore(const TPosition& pos);
std::int32_t ActivityScore(const TPosition& pos);

// True when no enemy pawn stands ahead of the pawn on cell on its own or a
// neighbouring file.
bool IsPassedPawn(const TPosition& pos, Cell cell);
