/*
 * Runs thinks on one long-lived pthread with the stack size asked for, handing over requests and
 * answers through mutex-guarded slots. Start posts a request and sets Busy. Serve takes the
 * request, thinks without holding the lock, stores the answer, clears Busy, wakes waiters and then
 * calls the answered callback. Take and TakeIfReady each hand the stored answer out once and empty
 * its slot. When no thread can be made, Start thinks on the caller's thread and stores the answer
 * itself.
 */
#include "engine/thinker.h"

#include <cstring>
#include <utility>

#include "log/format.h"
#include "log/log.h"

TThinker::TThinker(std::function<void()> answered, std::size_t stackSize)
    : Answered(std::move(answered)), StackSize(stackSize) {}

void* TThinker::Entry(void* self) {
  static_cast<TThinker*>(self)->Serve();
  return nullptr;
}

void TThinker::Serve() {
  std::unique_lock lock(Mutex);
  for (;;) {
    Changed.wait(lock, [this] { return Request.has_value() || Closing; });
    // A request that is still pending is thought even once Closing is set; the loop ends only when
    // Closing is set and no request waits.
    if (!Request) return;
    TThinkRequest request = std::move(*Request);
    Request.reset();
    lock.unlock();
    TThinkAnswer answer = Think(request, StopEvent, *Trace);
    lock.lock();
    Answer = std::move(answer);
    Busy = false;
    Changed.notify_all();
    // The callback runs with the lock released, so it may call Outstanding, TakeIfReady or Take
    // without deadlocking on Mutex.
    if (Answered) {
      lock.unlock();
      Answered();
      lock.lock();
    }
  }
}

bool TThinker::MakeThread() {
  pthread_attr_t attributes;
  int rc = pthread_attr_init(&attributes);
  if (rc == 0) {
    rc = pthread_attr_setstacksize(&attributes, StackSize);
    if (rc == 0) rc = pthread_create(&Handle, &attributes, &TThinker::Entry, this);
    pthread_attr_destroy(&attributes);
  }
  if (rc != 0) {
    LogAppend(Format(" ** No thinking thread (%s): thinking on the main thread", std::strerror(rc)), TLogTag::Note);
    return false;
  }
  Joinable = true;
  return true;
}

void TThinker::Start(TThinkRequest request) {
  // Reset here, before the thread can see the request: a stop that follows
  // at once is never lost.
  StopEvent.Reset();
  // Making the thread is tried only until it fails once; from then on NoThread sends every think
  // to the caller's thread.
  if (!Joinable && !NoThread) NoThread = !MakeThread();
  if (NoThread) {
    TThinkAnswer answer = Think(request, StopEvent, *Trace);
    std::lock_guard lock(Mutex);
    Answer = std::move(answer);
    return;
  }
  {
    std::lock_guard lock(Mutex);
    Request = std::move(request);
    Busy = true;
  }
  Changed.notify_all();
}

bool TThinker::Outstanding() {
  std::lock_guard lock(Mutex);
  return Busy || Answer.has_value();
}

std::optional<TThinkAnswer> TThinker::TakeIfReady() {
  std::lock_guard lock(Mutex);
  std::optional<TThinkAnswer> answer = std::move(Answer);
  Answer.reset();
  return answer;
}

std::optional<TThinkAnswer> TThinker::Take() {
  std::unique_lock lock(Mutex);
  Changed.wait(lock, [this] { return !Busy; });
  std::optional<TThinkAnswer> answer = std::move(Answer);
  Answer.reset();
  return answer;
}

TThinker::~TThinker() {
  if (!Joinable) return;
  Stop();
  {
    std::unique_lock lock(Mutex);
    // The destructor sets Closing only after the running think has stored its answer, so Serve
    // never returns with a think half done.
    Changed.wait(lock, [this] { return !Busy; });
    Closing = true;
  }
  Changed.notify_all();
  pthread_join(Handle, nullptr);
}
