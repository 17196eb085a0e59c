#include "select/randommove.h"

#include <algorithm>

#include "chess/movegen.h"
#include "log/format.h"
#include "log/log.h"
#include "select/score.h"

namespace {

// The generated moves, those the legal list leaves out, and the legal count.
void LogMoveCounts(const TPosition& pos, std::span<const TMove> legal) {
  TMoveList generated;
  GenMoves(generated, pos, goCastling);
  LogAppend(Format("** %d moves generated", generated.Count), TLogTag::Note);
  for (TMove move : generated)
    if (std::find(legal.begin(), legal.end(), move) == legal.end())
      LogAppend(Format("** Illegal move %s", MoveToStr(move).c_str()), TLogTag::Note);
  LogAppend(Format("** %d legal moves", static_cast<int>(legal.size())), TLogTag::Note);
}

}  // namespace

TMove RandomMove(const TChoiceInput& input, TRandom& random, TChoiceTrace* trace) {
  if (LogEnabled()) LogMoveCounts(input.Position, input.Legal);
  const TMove move = input.Legal[random.Draw(static_cast<int>(input.Legal.size()))];
  if (trace != nullptr) {
    trace->Clear();
    // No search: what it knows is the material, and the moves it drew from.
    trace->Score = MaterialBalance(input.Position);
    trace->Nodes = input.Legal.size();
    trace->Chosen = move;
    trace->Tied = static_cast<int>(input.Legal.size());
  }
  return move;
}
