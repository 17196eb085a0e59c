// The state one tactical search carries through its calls: its limits, a
// node counter for polling them, whether it was cut, and the exchange cache.
#pragma once

#include <cstdint>

#include "select/exchangecache.h"
#include "select/searchlimits.h"

struct TSearchContext {
  TSearchLimits Limits;
  std::uint32_t Nodes = 0;
  bool Stopped = false;
  TExchangeCache* Cache = nullptr;  // none: every exchange is searched
};

// Looks at the clock and, once the grace is spent, at the cap and the stop
// request; true once the search must end.
bool CheckLimits(TSearchContext& context);

// Counts one node and, every PollInterval nodes, checks the limits: cheap
// enough for every node, and a node takes about a microsecond. The grace
// therefore ends at the first poll after it is spent.
constexpr std::uint32_t PollInterval = 1024;
inline bool SearchCut(TSearchContext& context) {
  if ((++context.Nodes & (PollInterval - 1)) != 0) return context.Stopped;
  return CheckLimits(context);
}
