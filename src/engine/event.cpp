/*
 * A flag set under a mutex and waited on through a condition variable; WaitFor consumes the
 * signal, while SignalledFlag lets a search read it without the mutex.
 */
#include "engine/event.h"

#include <chrono>

void TEvent::Signal() {
  {
    std::lock_guard lock(Mutex);
    Signalled = true;
  }
  Changed.notify_all();
}

void TEvent::Reset() {
  std::lock_guard lock(Mutex);
  Signalled = false;
}

bool TEvent::WaitFor(std::int64_t milliseconds) {
  std::unique_lock lock(Mutex);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  const bool signalled = Changed.wait_until(lock, deadline, [this] { return Signalled.load(); });
  Signalled = false;
  return signalled;
}
