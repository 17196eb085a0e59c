#include "engine/processus.h"

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>

#include "chess/legal.h"
#include "chess/notation.h"
#include "chess/variants.h"
#include "engine/budget.h"
#include "engine/errors.h"
#include "engine/state.h"
#include "log/format.h"
#include "log/log.h"
#include "log/send.h"
#include "platform/platform.h"
#include "select/random.h"

namespace {

std::int64_t TickMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The protected move choice: the program's choice, or after an error a random
// legal move (without castling when the castling list itself failed), or "0000".
// The choice ends by the cap of the last "go", or on "stop" or "quit", once
// the search's grace is spent; never past what the own clock allows, unless
// that was spent already at "go".
std::string ChooseAnswer(std::int64_t start) {
  TStrArray moves;
  try {
    moves = LegalMoves(CurrentPosition, true);
    TSearchLimits limits;
    limits.Deadline = TSearchLimits::Clock::time_point(std::chrono::milliseconds(start + ThinkCap));
    limits.Stop = &ThinkEvent.SignalledFlag();
    // A clock already spent at "go" still lets the search have its grace
    // (the cap of 0 then ends it): a fraction of a millisecond on most boards
    // is better spent finding the mate than answering blind.
    const std::optional<std::int64_t> room = ClockLimit(GoParams, CurrentPosition.BlackToMove);
    if (room && *room > 0)
      limits.HardDeadline = TSearchLimits::Clock::time_point(std::chrono::milliseconds(start + *room));
    if (!moves.empty()) return Program.ChooseMove(CurrentPosition, limits);
    return "0000";
  } catch (...) {
    LogAppend(CaughtErrorText(), TLogTag::Note);
  }
  if (moves.empty()) {
    try {
      moves = LegalMoves(CurrentPosition, false);
    } catch (...) {
      LogAppend(CaughtErrorText(), TLogTag::Note);
    }
  }
  if (moves.empty()) return "0000";
  return moves[static_cast<std::size_t>(Random(static_cast<int>(moves.size())))];
}

// Holds the answer back until about 100 ms before the budget is used up (and
// well inside the own clock), or until "stop" or "quit" signals the event.
void WaitForBudget(std::int64_t elapsed) {
  const std::int64_t rest = HoldBack(MoveTime, OwnTime(GoParams, CurrentPosition.BlackToMove)) - elapsed;
  if (!WaitMode || rest <= 0) return;
  LogAppend(Format("** Waiting for %lld ms", static_cast<long long>(rest)), TLogTag::Trace);
  ThinkEvent.WaitFor(rest);
}

}  // namespace

std::string FormatElapsed(std::int64_t milliseconds) {
  const std::int64_t seconds = milliseconds / 1000;
  return Format("%02d:%02d:%02d:%03d", static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60),
                static_cast<int>(seconds % 60), static_cast<int>(milliseconds % 1000));
}

void TProcessus::Execute() {
  const std::string answer = Think();
  try {
    Send("bestmove " + answer, TFlush::Now);
  } catch (...) {
    try {
      LogAppend(CaughtErrorText(), TLogTag::Note);
    } catch (...) {
    }
  }
}

std::string TProcessus::Think() {
  const std::int64_t start = TickMilliseconds();
  std::string answer = "0000";
  // Every step after the choice is guarded too: whatever fails there, the
  // answer reached so far is still given.
  try {
    answer = ChooseAnswer(start);
    if (answer != "0000") answer = OutputMove(CurrentPosition, answer, PlayedVariant(Variant, Chess960Flag));
  } catch (...) {
    LogAppend(CaughtErrorText(), TLogTag::Note);
  }
  try {
    const std::int64_t elapsed = TickMilliseconds() - start;
    LogAppend("REM Time elapsed " + FormatElapsed(elapsed), TLogTag::Trace);
    WaitForBudget(elapsed);
  } catch (...) {
    try {
      LogAppend(CaughtErrorText(), TLogTag::Note);
    } catch (...) {
    }
  }
  return answer;
}

void* TProcessus::Entry(void* self) {
  static_cast<TProcessus*>(self)->Serve();
  return nullptr;
}

void TProcessus::Serve() {
  std::unique_lock lock(Mutex);
  for (;;) {
    Changed.wait(lock, [this] { return Pending || Closing; });
    if (!Pending) return;
    lock.unlock();
    Execute();
    lock.lock();
    Pending = false;
    Changed.notify_all();
    // Non-blocking: a full pipe already says that a think has answered.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(Finished[1], &byte, 1);
  }
}

void TProcessus::Start(std::size_t stackSize) {
  if (!Joinable) {
    if (Finished[0] < 0 && !MakeNonBlockingPipe(Finished)) Finished[0] = Finished[1] = -1;
    pthread_attr_t attributes;
    int rc = pthread_attr_init(&attributes);
    if (rc == 0) {
      rc = pthread_attr_setstacksize(&attributes, stackSize);
      if (rc == 0) rc = pthread_create(&Handle, &attributes, &TProcessus::Entry, this);
      pthread_attr_destroy(&attributes);
    }
    if (rc != 0) {
      LogAppend(Format(" ** No thinking thread (%s): thinking on the main thread", std::strerror(rc)), TLogTag::Note);
      Execute();
      return;
    }
    Joinable = true;
  }
  {
    std::lock_guard lock(Mutex);
    Pending = true;
  }
  Changed.notify_all();
}

void TProcessus::WaitFor() {
  std::unique_lock lock(Mutex);
  Changed.wait(lock, [this] { return !Pending; });
}

bool TProcessus::Running() {
  std::lock_guard lock(Mutex);
  return Pending;
}

void TProcessus::ClearFinished() {
  char bytes[64];
  while (Finished[0] >= 0 && read(Finished[0], bytes, sizeof bytes) > 0) {
  }
}

TProcessus::~TProcessus() {
  if (Joinable) {
    {
      std::unique_lock lock(Mutex);
      Changed.wait(lock, [this] { return !Pending; });
      Closing = true;
    }
    Changed.notify_all();
    pthread_join(Handle, nullptr);
  }
  for (const int fd : Finished)
    if (fd >= 0) close(fd);
}
