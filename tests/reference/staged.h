// The move choice in its defining stages, as the reference for the one the
// programs run: every root move scored exactly (by the literal search or by
// the fast one, move by move), the moves tied for the best score kept, the
// positional terms of each of them, the moves tied for the best sum kept.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "chess/board.h"
#include "select/positional.h"

enum class TReferenceSearch { Literal, Fast };

// One move's tactical score, and the exchange value on one cell, through
// either search (the fast one as the choice runs it, select/rootsearch.h).
std::int32_t ReferenceTactical(const TPosition& pos, TMove move, TReferenceSearch search);
std::int32_t ReferenceExchange(const TPosition& pos, Cell cell, TReferenceSearch search);

// The exact tactical score of every move of moves, in their order.
std::vector<std::int32_t> ReferenceScores(const TPosition& pos, std::span<const TMove> moves, TReferenceSearch search);

// A second score deciding among moves of equal tactical score.
using TReferenceBreak = std::function<std::int32_t(TMove move)>;

struct TStagedChoice {
  std::int32_t Score = 0;            // the best tactical score
  std::vector<TMove> Tied;           // the moves that reach it, in the order of moves
  std::vector<std::int32_t> Breaks;  // their tie-break scores
  std::vector<TMove> Candidates;     // those of the best tie-break score: what the random pick draws from
};

// The stages over moves (not empty) with their exact scores.
TStagedChoice StagedChoice(std::span<const TMove> moves, std::span<const std::int32_t> scores,
                           const TReferenceBreak& tieBreak);

// The same with the positional terms in the game of history as the tie-break.
TStagedChoice StagedChoice(const TPosition& pos, std::span<const TMove> moves, TMoveHistory history,
                           TReferenceSearch search);
