// The exchange search on one cell: captures and recaptures, either side may
// stop at any time.
#pragma once

#include <cstdint>

#include "chess/searchnode.h"
#include "select/searchcontext.h"

// Every exchange value is a material count far inside this bound, so a
// window clamped to it never overflows when negated.
constexpr std::int32_t WindowBound = 1 << 29;

// The exchange value for the side to move in node, where a piece of the
// other side has just captured on cell, under the window (alpha, beta): exact
// when the value lies strictly inside, at most alpha when the value is at
// most alpha, at least beta when it is at least beta. -WindowBound <= alpha <
// beta <= WindowBound. node is restored before the call returns.
//
// last is the capture that led to node (null when unknown); safeBeforeLast
// tells that the side to move was not in check before it, so that only that
// capture can have given check; lastTested, that the capture itself was
// tested for legality (the side that made it is not in check now).
//
// When the context's limits cut the search the result means nothing.
std::int32_t ExchangeValue(TSearchNode& node, Cell cell, std::int32_t alpha, std::int32_t beta, const TTakeBack* last,
                           bool safeBeforeLast, bool lastTested, TSearchContext& context);
