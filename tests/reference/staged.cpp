/*
 * Scores root moves with the literal reference or the fast search, then narrows the top-scoring
 * moves by a tie-break. Tied holds every move at the top score, Breaks holds their tie-break
 * values in the same order, and Candidates holds those with the highest break.
 */
#include "reference/staged.h"

#include <algorithm>

#include "reference/literal.h"
#include "select/rootsearch.h"

std::int32_t ReferenceTactical(const TPosition& pos, TMove move, TReferenceSearch search) {
  return search == TReferenceSearch::Literal ? LiteralTactical(pos, move) : TacticalScore(pos, move);
}

std::int32_t ReferenceExchange(const TPosition& pos, Cell cell, TReferenceSearch search) {
  return search == TReferenceSearch::Literal ? LiteralExchange(pos, cell) : ExchangeScore(pos, cell);
}

std::vector<std::int32_t> ReferenceScores(const TPosition& pos, std::span<const TMove> moves, TReferenceSearch search) {
  std::vector<std::int32_t> scores;
  scores.reserve(moves.size());
  for (TMove move : moves) scores.push_back(ReferenceTactical(pos, move, search));
  return scores;
}

TStagedChoice StagedChoice(std::span<const TMove> moves, std::span<const std::int32_t> scores,
                           const TReferenceBreak& tieBreak) {
  TStagedChoice choice;
  // moves must be non-empty and match scores in length. Example: scores {5,5,3} with breaks {2,7}
  // for the first two leave only the second as a candidate.
  choice.Score = *std::max_element(scores.begin(), scores.end());
  for (size_t i = 0; i < moves.size(); ++i) {
    if (scores[i] != choice.Score) continue;
    choice.Tied.push_back(moves[i]);
    choice.Breaks.push_back(tieBreak(moves[i]));
  }
  const std::int32_t bestBreak = *std::max_element(choice.Breaks.begin(), choice.Breaks.end());
  for (size_t i = 0; i < choice.Tied.size(); ++i)
    if (choice.Breaks[i] == bestBreak) choice.Candidates.push_back(choice.Tied[i]);
  return choice;
}

TStagedChoice StagedChoice(const TPosition& pos, std::span<const TMove> moves, TMoveHistory history,
                           TReferenceSearch search) {
  const std::vector<std::int32_t> scores = ReferenceScores(pos, moves, search);
  // The tie-break is the sum of the move's positional terms given the history.
  return StagedChoice(moves, scores, [&](TMove move) { return PositionalTerms(pos, move, history).Sum(); });
}
