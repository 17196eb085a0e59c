// What may cut a move choice short: a cap, a stop request and the clock's
// hard limit. The search polls them every thousand nodes or so.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

// Nodes every search may count before it honours the cap or a stop request:
// the exact search of an ordinary board counts a few thousand at most (a few
// milliseconds), so no cap and no early stop changes its answer; a crowded
// board spends them in well under 50 ms. Counted, not timed, so that the
// answer under a short cap does not depend on how busy the machine is.
constexpr std::uint32_t SearchGraceNodes = 1u << 14;

struct TSearchLimits {
  using Clock = std::chrono::steady_clock;
  // The cap, honoured once the grace is spent.
  Clock::time_point Deadline = Clock::time_point::max();
  const std::atomic<bool>* Stop = nullptr;  // a request to stop when it reads true; honoured after the grace too
  // What the own clock allows: honoured at every poll, grace or not.
  Clock::time_point HardDeadline = Clock::time_point::max();
  std::uint32_t GraceNodes = SearchGraceNodes;
};
