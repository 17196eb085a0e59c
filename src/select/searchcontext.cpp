/*
 * Decides when a tactical search must end: the hard deadline at every poll, but the cap and stop
 * request only after GraceNodes nodes.
 */
#include "select/searchcontext.h"

bool CheckLimits(TSearchContext& context) {
  // Stopped is never cleared here, so every later poll reports the cut.
  if (context.Stopped) return true;
  const TSearchLimits& limits = context.Limits;
  const TSearchLimits::Clock::time_point now = TSearchLimits::Clock::now();
  if (now >= limits.HardDeadline) {
    context.Stopped = true;
  } else if (context.Nodes >= limits.GraceNodes) {
    context.Stopped =
        (limits.Stop != nullptr && limits.Stop->load(std::memory_order_relaxed)) || now >= limits.Deadline;
  }
  return context.Stopped;
}
