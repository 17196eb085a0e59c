// The thinking thread. Made at the first "go" and kept for the next ones, so
// that its stack and the memory the search touches are set up once, not for
// every move. Each think chooses a move for the current position, holds it
// back in wait mode, and writes exactly one "bestmove" line.
#pragma once

#include <pthread.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

// Stack of the thinking thread: the search keeps its positions and move
// buffers there.
constexpr std::size_t ThinkingStackSize = 4 * 1024 * 1024;

class TProcessus {
 public:
  // answered, when given, is called on the thinking thread after each think
  // has written its answer and Running has turned false: the command loop
  // posts it to its inbox, so that the lines it queued behind the think run.
  explicit TProcessus(std::function<void()> answered = {}) : Answered(std::move(answered)) {}
  ~TProcessus();  // waits for a running think, then ends the thread
  TProcessus(const TProcessus&) = delete;
  TProcessus& operator=(const TProcessus&) = delete;

  // Starts a think while none runs: on the kept thread, made at the first
  // call with a stack of stackSize bytes at normal priority. When the system
  // refuses a thread, thinks on the caller's and returns once the answer is
  // written, so that every "go" still gets its answer.
  void Start(std::size_t stackSize = ThinkingStackSize);
  // Waits until the think started last has written its answer; returns at
  // once when none runs. The thread stays for the next think.
  void WaitFor();
  // True while the think started last has not written its answer.
  bool Running();

  // One think and its "bestmove" line; never raises.
  static void Execute();
  // One think on the caller's thread: the move for the current position in
  // the interface's notation, or "0000" without a legal move, held back in
  // wait mode. Never raises.
  static std::string Think();

 private:
  static void* Entry(void* self);
  void Serve();  // the kept thread: a think whenever one is asked for, until Closing

  std::mutex Mutex;
  std::condition_variable Changed;
  bool Pending = false;  // under Mutex: a think was asked for and has not finished
  bool Closing = false;  // under Mutex: the thread is to end
  pthread_t Handle{};
  bool Joinable = false;  // the thread exists (main thread only)
  const std::function<void()> Answered;
};

// "hh:mm:ss:mmm" with the hours modulo 24.
std::string FormatElapsed(std::int64_t milliseconds);
