// The move choice of orvane: tactical search, positional score, random pick among equals.
#pragma once

#include <cstdint>
#include <string>

#include "chess/board.h"
#include "select/choicereport.h"
#include "select/searchlimits.h"
#include "select/tactical.h"

// The chosen move as MoveToStr writes it (castling as king onto rook).
// The position must have a legal move ("0000" when it generates no move).
// Scores the root moves with the process-wide search mode, without limits.
std::string BestMove(const TPosition& pos);
std::string BestMove(const TPosition& pos, TSearchMode mode);

// The same under limits (select/searchlimits.h): the search gets its grace,
// then ends at the cap less a small share kept for the positional stage, or
// at a stop request, or at the clock's hard limit. When they cut it, the
// choice is made among the root moves scored so far (the best of them, the
// positional stage among those that tie); when no legal move was scored, it
// is the legal move that keeps the most material once the exchange on its
// target cell is played out. The answer is legal either way.
std::string BestMove(const TPosition& pos, const TSearchLimits& limits);
std::string BestMove(const TPosition& pos, TSearchMode mode, const TSearchLimits& limits);
// The same, telling the chosen move's score and the nodes searched.
std::string BestMove(const TPosition& pos, const TSearchLimits& limits, TChoiceReport& report);
std::string BestMove(const TPosition& pos, TSearchMode mode, const TSearchLimits& limits, TChoiceReport& report);

// Stable exchange sort, best score first; moves follow their scores.
void SortByScore(TMove* moves, std::int32_t* scores, int count);

// Length of the leading run of scores equal to the first (1 for count <= 1).
int CountBest(const std::int32_t* scores, int count);

// "%s%s %d " for every entry: "e2e4 0 d2d4 0 ".
std::string ScoreListText(const TMove* moves, const std::int32_t* scores, int count);
