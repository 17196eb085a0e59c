#include "select/choice.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <chrono>

#include "select/fallback.h"
#include "select/fastchoice.h"
#include "select/positionalbreak.h"
#include "select/positionalroot.h"

namespace {

// What the positional stage keeps of the time left: a twentieth, at most
// 10 ms. It takes well under a millisecond even when every move ties.
constexpr int PositionalShare = 20;
constexpr auto PositionalReserve = std::chrono::milliseconds(10);

// The limits of the tactical stage: the cap and the clock's limit each less
// a share of the time left to them, so that the positional stage still fits
// in before them.
TSearchLimits TacticalLimits(const TSearchLimits& limits) {
  using Clock = TSearchLimits::Clock;
  const Clock::time_point now = Clock::now();
  auto reserve = [now](Clock::time_point deadline) {
    if (deadline == Clock::time_point::max() || deadline <= now) return deadline;
    return deadline - std::min<Clock::duration>((deadline - now) / PositionalShare, PositionalReserve);
  };
  TSearchLimits tactical = limits;
  tactical.Deadline = reserve(limits.Deadline);
  tactical.HardDeadline = reserve(limits.HardDeadline);
  return tactical;
}

}  // namespace

TMove ChooseMove(const TChoiceInput& input, TRandom& random, TChoiceTrace* trace) {
  assert(!input.Legal.empty());
  if (trace != nullptr) trace->Clear();
  // What the terms derive from the root board, kept for all the moves of this choice.
  TPositionalRoot root;
  TPositionalTieBreak tieBreak(input.Position, input.History, root, trace);
  std::array<TMove, MaxMoves> chosen;
  TChoice choice;
  const bool complete =
      FastChoice(input.Position, input.Legal, tieBreak, TacticalLimits(input.Limits), chosen.data(), choice, trace);
  // Cut before any move was decided (or with only moves that leave a king
  // capturable, which the legal list should have ruled out).
  if (!complete && (choice.Count == 0 || choice.Score == ScoreMin))
    return ExchangeFallback(input.Position, input.Legal, random, trace);
  const TMove move = chosen[random.Draw(choice.Count)];
  if (trace != nullptr) {
    trace->Chosen = move;
    trace->Score = choice.Score;
    trace->Tied = choice.Count;
  }
  return move;
}
