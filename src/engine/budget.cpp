#include "engine/budget.h"

#include <algorithm>
#include <chrono>

namespace {

// What the budget keeps in hand for the pipe and the scheduler.
constexpr std::int64_t BudgetReserve = 100;
// A clock at or below this answers at once: any wait could cost the game.
constexpr std::int64_t AlmostNoTime = 100;
constexpr std::int64_t ClockMargin = 50;

// A search notices its limit only at its next poll, and the answer still has
// to cross the pipe: on a clock of a few milliseconds a tenth keeps nothing.
constexpr std::int64_t SmallestClockMargin = 2;

// What is left of the own clock once the margin for the pipe and the
// scheduler is kept: a tenth of it, at most 50 ms, and at least 2 ms (or half
// the clock, when that is less).
std::int64_t ClockRoom(std::int64_t left) {
  left = std::max<std::int64_t>(left, 0);
  const std::int64_t least = std::min(SmallestClockMargin, left / 2);
  return left - std::min(ClockMargin, std::max(least, left / 10));
}

}  // namespace

std::optional<std::int32_t> OwnTime(const TGoParams& go, bool blackToMove) {
  const std::optional<std::int32_t> own = blackToMove ? go.BlackTime : go.WhiteTime;
  const std::optional<std::int32_t> increment = OwnIncrement(go, blackToMove);
  // Tools that send an empty clock with an increment mean the increment as
  // the time of this move.
  if (own && *own <= 0 && increment && *increment > 0) return increment;
  return own;
}

std::optional<std::int32_t> OwnIncrement(const TGoParams& go, bool blackToMove) {
  return blackToMove ? go.BlackIncrement : go.WhiteIncrement;
}

std::uint32_t MoveBudget(const TGoParams& go, bool blackToMove) {
  std::int64_t budget = 1000;
  const std::optional<std::int32_t> own = OwnTime(go, blackToMove);
  const std::optional<std::int32_t> increment = OwnIncrement(go, blackToMove);
  if (own && increment && !(go.WhiteTime && go.BlackTime)) {
    budget = std::int64_t{*own} / 1000 + *increment;
  } else if (go.WhiteTime && go.BlackTime) {
    const std::int64_t time = *own;
    if (go.WhiteIncrement || go.BlackIncrement) {
      budget = time / 1000 + increment.value_or(0);
    } else if (go.MovesToGo) {
      budget = time / std::max<std::int64_t>(*go.MovesToGo, 1);
    } else {
      budget = time / 1000;
    }
  } else if (go.MoveTime) {
    budget = *go.MoveTime;
  }
  return static_cast<std::uint32_t>(budget);
}

std::optional<std::int64_t> ClockLimit(const TGoParams& go, bool blackToMove) {
  // The own clock bounds the think even when the opponent's time is missing.
  const std::optional<std::int32_t> own = OwnTime(go, blackToMove);
  if (!own) return std::nullopt;
  return ClockRoom(*own);
}

std::uint32_t MaxThinkTime(const TGoParams& go, bool blackToMove) {
  constexpr std::int64_t longest = 1000;
  const std::optional<std::int32_t> own = OwnTime(go, blackToMove);
  std::int64_t cap = longest;
  if (go.MoveTime) cap = *go.MoveTime;
  else if (own) cap = std::min<std::int64_t>(longest, *own / 10);
  if (own) cap = std::min(cap, ClockRoom(*own));
  return static_cast<std::uint32_t>(std::max<std::int64_t>(cap, 0));
}

std::int64_t HoldBack(std::uint32_t budget, std::optional<std::int32_t> ownTime) {
  std::int64_t hold = std::int64_t{budget} - BudgetReserve;
  if (ownTime) {
    const std::int64_t left = *ownTime;
    if (left <= AlmostNoTime) return 0;
    hold = std::min(hold, ClockRoom(left));
  }
  return std::max<std::int64_t>(hold, 0);
}

std::int64_t HoldBack(const TGoParams& go, bool blackToMove) {
  return HoldBack(MoveBudget(go, blackToMove), OwnTime(go, blackToMove));
}

TSearchLimits ThinkLimits(const TGoParams& go, bool blackToMove, std::int64_t startMs, const std::atomic<bool>* stop) {
  using Clock = TSearchLimits::Clock;
  auto at = [startMs](std::int64_t ms) { return Clock::time_point(std::chrono::milliseconds(startMs + ms)); };
  TSearchLimits limits;
  limits.Deadline = at(MaxThinkTime(go, blackToMove));
  limits.Stop = stop;
  // A clock already spent at "go" still lets the search have its grace (the
  // cap of 0 then ends it): a fraction of a millisecond on most boards is
  // better spent finding the mate than answering blind.
  const std::optional<std::int64_t> room = ClockLimit(go, blackToMove);
  if (room && *room > 0) limits.HardDeadline = at(*room);
  return limits;
}
