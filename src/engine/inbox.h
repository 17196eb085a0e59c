// What the command loop waits for, from two threads: the lines of the input
// reader and the thinking thread's "answered". One queue under one condition
// variable, so that nothing posted can be missed between a look and a wait,
// whatever the platform's pipes do.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

struct TInput {
  enum class TKind { Line, Ended, ThinkAnswered };
  TKind Kind;
  std::string Text;  // the line, without its terminator (Line only)
};

class TInbox {
 public:
  // Any thread; never blocks for long.
  void Post(TInput input);
  // Waits for the oldest input not taken yet and takes it.
  TInput Take();

 private:
  std::mutex Mutex;
  std::condition_variable Posted;
  std::deque<TInput> Inputs;  // under Mutex
};
