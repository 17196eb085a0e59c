// The tactical search exactly as defined, step by step: every capture order
// of the exchange, a full generation per check test, a board scan per leaf.
// The reference the fast search is held to (tests and bench only); exponential
// on crowded cells, and it knows no limits.
#pragma once

#include <cstdint>

#include "chess/board.h"

std::int32_t LiteralExchange(const TPosition& pos, Cell cell);
std::int32_t LiteralTactical(const TPosition& pos, TMove move);
