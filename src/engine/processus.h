// The thinking thread: one per "go". It chooses a move for the current
// position, holds it back in wait mode, and writes exactly one "bestmove" line.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Stack of every thinking thread: the search keeps its positions and move
// buffers there.
constexpr std::size_t ThinkingStackSize = 4 * 1024 * 1024;

class TProcessus {
 public:
  TProcessus() = default;
  ~TProcessus();  // waits for the body when it still runs
  TProcessus(const TProcessus&) = delete;
  TProcessus& operator=(const TProcessus&) = delete;

  // Runs the body on a new thread of stackSize bytes at normal priority. When
  // the system refuses a thread, runs it on the caller's, so that every "go"
  // still gets its answer.
  void Start(std::size_t stackSize = ThinkingStackSize);
  // Waits until the body has finished.
  void WaitFor();

  // The thread body; never raises.
  static void Execute();

 private:
  static void* Entry(void*);
  pthread_t Handle{};
  bool Joinable = false;
};

// "hh:mm:ss:mmm" with the hours modulo 24.
std::string FormatElapsed(std::int64_t milliseconds);
