#include "select/choice.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <chrono>
#include <optional>
#include <span>

#include "chess/legal.h"
#include "select/exchangecache.h"
#include "select/fallback.h"
#include "select/fastchoice.h"
#include "select/level.h"
#include "select/randommove.h"
#include "select/positionalbreak.h"
#include "select/positionalroot.h"

namespace {

// What the positional stage keeps of the time left: a twentieth, at most
// 10 ms. It takes well under a millisecond even when every move ties.
constexpr int PositionalShare = 20;
constexpr auto PositionalReserve = std::chrono::milliseconds(10);
// On a short clock what a cut leaves to do weighs more: the mate test and
// the exchange fallback over 130 or more root moves take up to about a
// millisecond, and the search notices a limit only at its next poll. So the
// share kept is never below a third of the time left, up to 2 ms of it.
constexpr int CutShare = 3;
constexpr auto CutReserve = std::chrono::milliseconds(2);

// The limits of the tactical stage: the cap and the clock's limit each less
// a share of the time left to them, so that the positional stage still fits
// in before them.
TSearchLimits TacticalLimits(const TSearchLimits& limits) {
  using Clock = TSearchLimits::Clock;
  const Clock::time_point now = Clock::now();
  auto reserve = [now](Clock::time_point deadline) {
    if (deadline == Clock::time_point::max() || deadline <= now) return deadline;
    const Clock::duration left = deadline - now;
    return deadline - std::max<Clock::duration>(std::min<Clock::duration>(left / PositionalShare, PositionalReserve),
                                                std::min<Clock::duration>(left / CutShare, CutReserve));
  };
  TSearchLimits tactical = limits;
  tactical.Deadline = reserve(limits.Deadline);
  tactical.HardDeadline = reserve(limits.HardDeadline);
  return tactical;
}

// A legal move that mates at once, or 0: a cut search may not have reached
// it, and no cut may cost a mate in one. Only a move that gives check costs
// more than playing it.
TMove MatingMove(const TPosition& pos, std::span<const TMove> legal) {
  for (TMove move : legal)
    if (GivesMate(pos, move)) return move;
  return 0;
}

// Notes the choice in the trace, when there is one.
void NoteChoice(TChoiceTrace* trace, TMove move, std::int32_t score, int tied) {
  if (trace == nullptr) return;
  trace->Chosen = move;
  trace->Score = score;
  trace->Tied = tied;
}

// The full choice (level 20): the fast search with the positional terms as
// its tie-break, then a draw among the moves tied for the best of both;
// nothing when the limits cut it before a legal move was decided.
std::optional<TMove> FullChoice(const TChoiceInput& input, const TSearchLimits& limits, TRandom& random,
                                TChoiceTrace* trace) {
  // What the terms derive from the root board, kept for all the moves of this choice.
  TPositionalRoot root;
  TPositionalTieBreak tieBreak(input.Position, input.History, root, trace);
  TMoveList tied;
  TChoice choice;
  const bool complete = FastChoice(input.Position, input.Legal, tieBreak, limits, tied, choice, trace);
  if (!complete) {
    if (const TMove mate = MatingMove(input.Position, input.Legal)) {
      NoteChoice(trace, mate, ScoreMax, 1);
      return mate;
    }
    // Cut before any move was decided (or with only moves that leave a king
    // capturable, which the legal list should have ruled out).
    if (tied.Empty() || choice.Score == ScoreMin) return std::nullopt;
  }
  const TMove move = tied[random.Draw(tied.Size())];
  NoteChoice(trace, move, choice.Score, tied.Size());
  return move;
}

}  // namespace

TMove ChooseMove(const TChoiceInput& input, TRandom& random, TChoiceTrace* trace) {
  assert(!input.Legal.empty());
  // Level 0 weighs every legal move alike: no score is needed, so none is
  // searched (on a crowded board the search would run into the cap and the
  // draw would lean on the few moves scored by then).
  if (input.Level <= MinSkillLevel) return RandomMove(input, random, trace);
  if (trace != nullptr) {
    trace->Clear();
    trace->Depth = SearchDepth;
  }
  const TSearchLimits limits = TacticalLimits(input.Limits);
  const std::optional<TMove> move = input.Level < MaxSkillLevel ? LevelledChoice(input, limits, random, trace)
                                                                : FullChoice(input, limits, random, trace);
  if (move) return *move;
  return ExchangeFallback(input.Position, input.Legal, random, trace);
}

void PrepareChoice() { const TExchangeCacheLease lease; }
