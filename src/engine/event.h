// An event that one thread signals and another waits on.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class TEvent {
 public:
  void Signal();
  void Reset();
  // Waits until the event is signalled or milliseconds have passed (steady
  // clock). Returns at once when it is already signalled; the event is not
  // signalled afterwards either way. True when it was signalled.
  bool WaitFor(std::int64_t milliseconds);
  // Reads true while the event is signalled, without consuming the signal:
  // what a search polls to stop early.
  const std::atomic<bool>& SignalledFlag() const { return Signalled; }

 private:
  std::mutex Mutex;
  std::condition_variable Changed;
  std::atomic<bool> Signalled = false;  // written under Mutex
};
