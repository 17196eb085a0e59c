// What one move choice found out, filled on request: every root move's
// score (exact, or the bound the search proved for it), the positional terms
// of the moves that reached the tie-break, where the limits cut the search,
// the nodes it visited, and the move chosen with its score. A plain record:
// the log, and the "info" lines of the front end, are printed from it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chess/movelist.h"
#include "select/positional.h"
#include "select/score.h"

// What a root score says about the move's tactical score.
enum class TScoreBound : std::uint8_t {
  Unsearched,  // the limits cut the search before the move was decided
  Exact,       // the score itself
  AtMost,      // the score is at most this (proved below the best, or tied without a proof it reaches it)
  AtLeast,     // the score is at least this (the fallback's judgement at worst)
};

struct TRootScore {
  TMove Move = 0;
  std::int32_t Score = ScoreMin;
  TScoreBound Bound = TScoreBound::Unsearched;
};

struct TCandidateTerms {
  TMove Move = 0;
  TPositionalTerms Terms;
};

// The plies orvane's scores look ahead: the root move, the reply and the
// mover's follow-up.
constexpr int SearchDepth = 3;

struct TChoiceTrace {
  // One entry per root move (the legal moves handed to the choice), in their
  // order; after the fallback, best first.
  int RootCount = 0;
  std::array<TRootScore, MaxMoves> Root;
  // The moves the tie-break scored, in the order it scored them.
  int CandidateCount = 0;
  std::array<TCandidateTerms, MaxMoves> Candidates;

  bool Cut = false;    // the limits ended the search before every root move was decided
  int Decided = 0;     // root moves decided before the cut (all of them without one)
  TMove CutAt = 0;     // the root move in search, or next to be, when the cut fell; 0 without a cut
  bool Fallback = false;  // nothing was scored: the exchange-weighed fallback chose
  std::uint64_t Nodes = 0;  // nodes the search (and the fallback) visited

  int Depth = 0;  // plies the scores look ahead: SearchDepth, or 0 for a choice without a search
  TMove Chosen = 0;
  // The chosen move's tactical score for the side to move, in centipawns
  // (material after the three plies, a pawn 100; the fallback's material
  // after the exchange); ScoreMax when it mates, ScoreMin + 1 when every
  // move allows a mate. A choice without a search notes the material
  // balance for the side to move.
  std::int32_t Score = ScoreMin;
  int Tied = 0;  // moves the random pick drew among

  bool Mates() const { return Score == ScoreMax; }
  bool Mated() const { return Score == ScoreMin + 1; }
  // Empties the record for the next choice.
  void Clear() {
    RootCount = CandidateCount = Decided = Tied = Depth = 0;
    Cut = Fallback = false;
    CutAt = Chosen = 0;
    Nodes = 0;
    Score = ScoreMin;
  }
};

// The log lines of a trace: the root scores ("e2e4 0 d2d4 <=0 ..."), one
// evaluation line per candidate, the cut if any, and the choice.
std::vector<std::string> TraceLines(const TChoiceTrace& trace);
