/*
 * Post appends under the lock and wakes one waiter; Take waits for any input and pops the oldest.
 */
#include "engine/inbox.h"

#include <utility>

void TInbox::Post(TInput input) {
  {
    std::lock_guard lock(Mutex);
    Inputs.push_back(std::move(input));
  }
  Posted.notify_one();
}

TInput TInbox::Take() {
  std::unique_lock lock(Mutex);
  Posted.wait(lock, [this] { return !Inputs.empty(); });
  TInput input = std::move(Inputs.front());
  Inputs.pop_front();
  return input;
}
