#include "select/searchcontext.h"

bool CheckLimits(TSearchContext& context) {
  if (context.Stopped) return true;
  const TSearchLimits& limits = context.Limits;
  if ((limits.Stop != nullptr && limits.Stop->load(std::memory_order_relaxed)) ||
      TSearchLimits::Clock::now() >= limits.Deadline)
    context.Stopped = true;
  return context.Stopped;
}
