// What a move choice asks for and what it tells about itself: the level and
// limits it works under, and the figures of the "info" line with, on
// request, the trace that "debug" shows.
#pragma once

#include <cstdint>
#include <vector>

#include "chess/board.h"
#include "select/positional.h"
#include "select/searchlimits.h"

// Skill levels: 20 is the full choice, 0 a uniformly drawn legal move.
constexpr int MinSkillLevel = 0;
constexpr int MaxSkillLevel = 20;

// One root move as the choice saw it. A bound means the search stopped as
// soon as it showed the move scores at most Score (below the best).
struct TRootTrace {
  TMove Move = 0;
  std::int32_t Score = 0;
  bool Exact = true;
};

// A candidate of the positional stage and its terms.
struct TCandidateTrace {
  TMove Move = 0;
  TPositionalTerms Terms;
};

// How the choice chose, for "debug": filled only when asked for.
struct TChoiceTrace {
  bool Filled = false;                      // the choice keeps a trace (orvane-random has none)
  std::vector<TRootTrace> Roots;            // every root move scored, in generation order
  std::vector<TCandidateTrace> Candidates;  // the moves the positional stage or the level's draw weighed
  int Scored = 0;                           // root moves scored before a cut (all of them when not cut)
  int RootCount = 0;                        // root moves generated
  bool Cut = false;                         // the limits cut the search
};

struct TChoiceRequest {
  TSearchLimits Limits;
  int Level = MaxSkillLevel;
  TChoiceTrace* Trace = nullptr;  // filled when given
};

// Scores are the search's own (select/score.h): ScoreMax when the chosen
// move mates, ScoreMin + 1 when the other side mates after every move.
struct TChoiceReport {
  int Depth = 3;  // plies the scores look ahead (0: no search)
  std::int32_t Score = 0;
  std::uint64_t Nodes = 0;
};
