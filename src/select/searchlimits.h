// What may cut a move choice short: a deadline and a stop request. The
// search polls both every thousand nodes or so.
#pragma once

#include <atomic>
#include <chrono>

struct TSearchLimits {
  using Clock = std::chrono::steady_clock;
  Clock::time_point Deadline = Clock::time_point::max();
  const std::atomic<bool>* Stop = nullptr;  // a request to stop when it reads true
};
