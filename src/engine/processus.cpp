#include "engine/processus.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>

#include "chess/attack.h"
#include "chess/legal.h"
#include "chess/notation.h"
#include "engine/budget.h"
#include "engine/errors.h"
#include "engine/infoline.h"
#include "engine/state.h"
#include "engine/strength.h"
#include "log/format.h"
#include "log/log.h"
#include "log/send.h"
#include "select/random.h"
#include "select/score.h"

namespace {

std::int64_t TickMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// What one think reports besides its answer: filled by the choice.
struct TThinkReport {
  TChoiceReport Choice;
  bool Chosen = false;                // the program's choice answered (no error, a legal move existed)
  std::optional<TChoiceTrace> Trace;  // asked for by "debug on"
  int Level = MaxSkillLevel;
};

// The protected move choice: the program's choice, or after an error a random
// legal move (without castling when the castling list itself failed), or "0000".
// The choice ends by the cap of the last "go", or on "stop" or "quit", once
// the search's grace is spent; never past what the own clock allows, unless
// that was spent already at "go".
std::string ChooseAnswer(std::int64_t start, TThinkReport& report) {
  TStrArray moves;
  try {
    moves = LegalMoves(CurrentPosition, true);
    TChoiceRequest request;
    TSearchLimits& limits = request.Limits;
    const std::int64_t startMs = start / 1000;
    limits.Deadline = TSearchLimits::Clock::time_point(std::chrono::milliseconds(startMs + ThinkCap));
    limits.Stop = &ThinkEvent.SignalledFlag();
    // A clock already spent at "go" still lets the search have its grace
    // (the cap of 0 then ends it): a fraction of a millisecond on most boards
    // is better spent finding the mate than answering blind.
    const std::optional<std::int64_t> room = ClockLimit(GoParams, CurrentPosition.BlackToMove);
    if (room && *room > 0)
      limits.HardDeadline = TSearchLimits::Clock::time_point(std::chrono::milliseconds(startMs + *room));
    request.Level = PlayingLevel(SkillLevel, LimitStrength, EloOption, Variant);
    report.Level = request.Level;
    if (report.Trace) request.Trace = &*report.Trace;
    if (moves.empty()) return "0000";
    std::string answer = Program.ChooseMove(CurrentPosition, request, report.Choice);
    report.Chosen = true;
    return answer;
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

// The trace lines and the Info line, before "bestmove"; moves in the
// variant's notation.
void SendInfo(const TThinkReport& report, const std::string& answer, std::int64_t microseconds) {
  if (report.Trace && report.Trace->Filled)
    for (const std::string& line : TraceLines(*report.Trace, report.Level, CurrentPosition, Variant))
      Send(line, TFlush::Later);
  if (!InfoOption) return;
  if (report.Chosen) {
    Send(InfoLineText(InfoFromReport(report.Choice, microseconds, answer)), TFlush::Now);
  } else if (answer == "0000") {
    Send(InfoLineText(InfoWithoutMove(InCheck(CurrentPosition), microseconds)), TFlush::Now);
  }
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
  const std::int64_t start = TickMicroseconds();
  std::string answer = "0000";
  TThinkReport report;
  if (TraceThink) report.Trace.emplace();
  // Every step after the choice is guarded too: whatever fails there, the
  // answer reached so far is still written.
  try {
    answer = ChooseAnswer(start, report);
    if (answer != "0000") answer = OutputMove(CurrentPosition, answer, Variant);
  } catch (...) {
    LogAppend(CaughtErrorText(), TLogTag::Note);
  }
  try {
    const std::int64_t micro = TickMicroseconds() - start;
    SendInfo(report, answer, micro);
    const std::int64_t elapsed = micro / 1000;
    LogAppend("REM Time elapsed " + FormatElapsed(elapsed), TLogTag::Trace);
    WaitForBudget(elapsed);
  } catch (...) {
    LogAppend(CaughtErrorText(), TLogTag::Note);
  }
  try {
    Send("bestmove " + answer, TFlush::Now);
  } catch (...) {
    try {
      LogAppend(CaughtErrorText(), TLogTag::Note);
    } catch (...) {
    }
  }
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
    if (Finished[0] < 0 && pipe2(Finished, O_CLOEXEC | O_NONBLOCK) != 0) Finished[0] = Finished[1] = -1;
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
