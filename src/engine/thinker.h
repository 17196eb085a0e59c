// The thinking thread. Made once and kept, so that its stack and the memory
// the search touches are set up once, not for every move. It takes one think
// request at a time and keeps its answer until the command loop takes it:
// only the loop writes answers, so a think it has given up on never speaks.
#pragma once

#include <pthread.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/event.h"
#include "engine/think.h"

// Stack of the thinking thread: the search keeps its positions and move
// buffers there.
constexpr std::size_t ThinkingStackSize = 4 * 1024 * 1024;

class TThinker {
 public:
  // answered, when given, is called on the thinking thread each time a think
  // has its answer ready (the command loop posts it to its inbox).
  // stackSize: of the thread, made at the first think.
  explicit TThinker(std::function<void()> answered = {}, std::size_t stackSize = ThinkingStackSize);
  ~TThinker();  // stops and waits for a running think, then ends the thread
  TThinker(const TThinker&) = delete;
  TThinker& operator=(const TThinker&) = delete;

  // Starts a think while none is outstanding. When the system refuses a
  // thread, thinks on the caller's thread before returning, so that every
  // think still gets its answer.
  void Start(TThinkRequest request);
  // Asks the running think to end: its search stops within its grace and
  // wait mode stops holding.
  void Stop() { StopEvent.Signal(); }
  // A think was started and its answer not taken yet.
  bool Outstanding();
  // The answer of the outstanding think once it has one, without waiting.
  std::optional<TThinkAnswer> TakeIfReady();
  // Waits for the outstanding think's answer and takes it; nothing when no
  // think is outstanding.
  std::optional<TThinkAnswer> Take();

 private:
  static void* Entry(void* self);
  void Serve();  // the thread: a think whenever one is asked for, until Closing
  bool MakeThread();

  const std::function<void()> Answered;
  const std::size_t StackSize;
  TEvent StopEvent;
  std::unique_ptr<TChoiceTrace> Trace = std::make_unique<TChoiceTrace>();
  std::mutex Mutex;
  std::condition_variable Changed;
  std::optional<TThinkRequest> Request;  // under Mutex: asked for, not started
  std::optional<TThinkAnswer> Answer;    // under Mutex: ready, not taken
  bool Busy = false;     // under Mutex: a think was started and has no answer yet
  bool Closing = false;  // under Mutex: the thread is to end
  pthread_t Handle{};
  bool Joinable = false;  // the thread exists (command loop only)
  bool NoThread = false;  // the system refused one: think on the caller's thread
};
