// The tactical stage with the tie-break folded in: which root moves the
// random pick draws from, found with as little search as that takes.
#pragma once

#include <cstdint>
#include <span>

#include "chess/board.h"
#include "chess/movelist.h"
#include "select/choicetrace.h"
#include "select/score.h"
#include "select/searchlimits.h"

// A second score that decides among moves of equal tactical score (the
// positional terms in the programs). May keep state, such as what it derives
// from the root position, or note what it scored.
class TTieBreak {
 public:
  virtual std::int32_t Score(TMove move) = 0;

 protected:
  ~TTieBreak() = default;
};

// What the search found beside the moves the choice draws from (the caller's
// list): their tactical score Score, ScoreMin when every move scored leaves the
// own king capturable (or nothing was scored).
struct TChoice {
  std::int32_t Score = ScoreMin;
  int Decided = 0;          // root moves searched to the end
  std::uint64_t Nodes = 0;  // nodes visited
};

// The moves tied for the best tactical score followed by tieBreak among
// them, but cheaper than scoring every move: a move whose tie-break score
// falls below the best one among the moves tied so far is searched only far
// enough to show that it does not beat the best tactical score. tieBreak is
// called for some moves only. Fills tied with the moves tied for the best
// tactical score and, among them, for the best tie-break score, in the order
// of moves (empty when nothing was scored), and returns false when the limits
// cut the search: the choice is then made among the moves decided so far. With a trace, fills its root scores (exact, or the
// bound proved), the cut and the nodes.
bool FastChoice(const TPosition& pos, std::span<const TMove> moves, TTieBreak& tieBreak, const TSearchLimits& limits,
                TMoveList& tied, TChoice& choice, TChoiceTrace* trace = nullptr);

// The exact score of every move of moves (root moves of pos), searched in the
// root search's order under limits, into scores (one per move, in the order
// of moves); a move the limits left unscored gets ScoreMin. Costs more than
// FastChoice, whose moves below the best need only a bound. Returns false
// when the limits cut the search. With a trace, fills its root scores (all
// exact), the cut and the nodes.
bool ExactRootScores(const TPosition& pos, std::span<const TMove> moves, const TSearchLimits& limits,
                     std::int32_t* scores, TChoiceTrace* trace = nullptr);
