// Move-time budget and wait-mode hold-back of a go line. Pure functions of the
// line's clock fields and the side to move.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "parser/patterns.h"
#include "select/searchlimits.h"

// The remaining time of the side to move, when the line gives it; when that
// is 0 or less and the line gives the side a positive increment, the
// increment.
std::optional<std::int32_t> OwnTime(const TGoParams& go, bool blackToMove);
// The increment of the side to move, when the line gives it.
std::optional<std::int32_t> OwnIncrement(const TGoParams& go, bool blackToMove);

// The budget, by the first rule that fits (own time as OwnTime gives it): the
// own time and the own increment without the other side's time, or both
// times and an increment: own time / 1000 + own increment (a missing
// increment counts 0); both times and
// moves to go: own time / max(moves to go, 1); both times: own time / 1000;
// a move time: that time; anything else: 1000.
std::uint32_t MoveBudget(const TGoParams& go, bool blackToMove);

// How long the move choice may think at most by the own clock, whatever else
// the line says: the own remaining time less the margin wait mode keeps
// (a tenth of that time, at most 50 ms and at least 2 ms or half the time),
// 0 when it is 0 or less; empty when the line gives no own time.
std::optional<std::int64_t> ClockLimit(const TGoParams& go, bool blackToMove);

// The cap of the move choice: movetime when the line gives it, else the
// smaller of 1 s and a tenth of the own clock, else 1 s; never above the
// clock limit.
std::uint32_t MaxThinkTime(const TGoParams& go, bool blackToMove);

// Milliseconds from the start of the thinking thread until a held-back answer
// goes out: about 100 ms before the budget is used up, but never later than
// the own remaining time less the margin of ClockLimit, and at once with
// 100 ms or less on the clock. Never negative.
std::int64_t HoldBack(std::uint32_t budget, std::optional<std::int32_t> ownTime);
std::int64_t HoldBack(const TGoParams& go, bool blackToMove);

// The limits of one think, the one place they are built: the cap
// (MaxThinkTime) and the clock's hard limit (ClockLimit, none when that is
// spent already) counted from startMs (milliseconds of the steady clock),
// and stop as the stop request.
TSearchLimits ThinkLimits(const TGoParams& go, bool blackToMove, std::int64_t startMs, const std::atomic<bool>* stop);
