// The exchange search on one cell: captures and recaptures, either side may
// stop at any time.
#pragma once

#include <cstdint>

#include "chess/searchnode.h"
#include "select/searchcontext.h"

// Every exchange value is a material count far inside this bound, so a
// window clamped to it never overflows when negated.
constexpr std::int32_t WindowBound = 1 << 29;

// What is known of the capture that led to a node.
struct TLastCapture {
  const TTakeBack* Move = nullptr;  // null when unknown
  bool SafeBefore = false;          // the side to move was not in check before it: only it can have given check
  bool Tested = false;              // it was tested for legality: the side that made it is not in check now
};

// The exchange value for the side to move in node, where a piece of the
// other side has just captured on cell (last), under the window (alpha,
// beta): exact when the value lies strictly inside, at most alpha when the
// value is at most alpha, at least beta when it is at least beta.
// -WindowBound <= alpha < beta <= WindowBound. node is restored before the
// call returns.
//
// When the context's limits cut the search the result means nothing.
std::int32_t ExchangeValue(TSearchNode& node, Cell cell, std::int32_t alpha, std::int32_t beta, TLastCapture last,
                           TSearchContext& context);
