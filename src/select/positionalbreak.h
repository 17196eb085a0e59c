// The positional terms as the tie-break of the tactical stage: the terms of
// each move it is asked about, in the game of the history given, noted in
// the trace when there is one.
#pragma once

#include "select/choicetrace.h"
#include "select/fastchoice.h"
#include "select/positional.h"
#include "select/positionalroot.h"

class TPositionalTieBreak final : public TTieBreak {
 public:
  // root is kept by the caller: it may serve several choices on one position.
  TPositionalTieBreak(const TPosition& pos, TMoveHistory history, TPositionalRoot& root, TChoiceTrace* trace)
      : Pos(pos), History(history), Root(root), Trace(trace) {}

  std::int32_t Score(TMove move) override {
    const TPositionalTerms terms = PositionalTerms(Pos, move, History, Root);
    if (Trace != nullptr && Trace->CandidateCount < MaxMoves) Trace->Candidates[Trace->CandidateCount++] = {move, terms};
    return terms.Sum();
  }

 private:
  const TPosition& Pos;
  TMoveHistory History;
  TPositionalRoot& Root;
  TChoiceTrace* Trace;
};
