#include "engine/processus.h"

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>

#include "chess/attack.h"
#include "chess/fen.h"
#include "chess/legal.h"
#include "chess/notation.h"
#include "chess/variants.h"
#include "engine/budget.h"
#include "engine/errors.h"
#include "engine/infoline.h"
#include "engine/state.h"
#include "engine/strength.h"
#include "log/format.h"
#include "log/log.h"
#include "log/send.h"
#include "platform/platform.h"
#include "select/choicetrace.h"
#include "select/random.h"

namespace {

std::int64_t TickMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// What the last think found out; filled only while a log, the Info option or
// "debug on" reads it, which changes nothing in the choice. One think runs
// at a time, and the record is too large for a thread's stack.
TChoiceTrace ThinkTrace;

// What the last think tells besides its answer.
struct TThinkReport {
  bool Traced = false;  // ThinkTrace holds this think's choice
  int Level = MaxSkillLevel;
  std::int64_t Microseconds = 0;  // the choice's time, the wait of wait mode left out
};
TThinkReport LastThink;

// The board, then what the choice found out, from its trace.
void LogChoice(const TPosition& pos) {
  LogAppend(BoardText(pos), TLogTag::Trace);
  for (const std::string& line : TraceLines(ThinkTrace))
    LogAppend(line, line.starts_with(" ** ") ? TLogTag::Note : TLogTag::Trace);
}

// The protected move choice: the program's choice among the legal moves
// (listed once, here), or after an error a random legal move (without
// castling when the list with castling itself failed); none when there is no
// legal move. The choice ends by the cap of the last "go", or on "stop" or
// "quit", once the search's grace is spent; never past what the own clock
// allows, unless that was spent already at "go" (ThinkLimits).
std::optional<TMove> ChooseAnswer(std::int64_t startMs, TMoveList& legal, TThinkReport& report) {
  legal.Clear();
  try {
    GenLegalMoves(legal, CurrentPosition, true);
    if (legal.Empty()) return std::nullopt;
    const bool black = CurrentPosition.BlackToMove;
    report.Level = PlayingLevel(SkillLevel, LimitStrength, EloOption, PlayedVariant(Variant, Chess960Flag));
    const TChoiceInput input{.Position = CurrentPosition,
                             .Legal = legal.View(),
                             .History = GameHistory,
                             .Limits = ThinkLimits(GoParams, black, startMs, &ThinkEvent.SignalledFlag()),
                             .Level = report.Level};
    const bool logged = LogEnabled();
    const bool traced = logged || InfoOption || TraceThink;
    const TMove move = Program.ChooseMove(input, Generator, traced ? &ThinkTrace : nullptr);
    report.Traced = traced;
    if (logged) LogChoice(CurrentPosition);
    return move;
  } catch (...) {
    LogAppend(CaughtErrorText(), TLogTag::Note);
  }
  if (legal.Empty()) {
    try {
      GenLegalMoves(legal, CurrentPosition, false);
    } catch (...) {
      LogAppend(CaughtErrorText(), TLogTag::Note);
    }
  }
  if (legal.Empty()) return std::nullopt;
  return legal[Generator.Draw(legal.Count)];
}

// The trace lines after "debug on" and the Info line, before "bestmove".
void SendInfo(const TThinkReport& report, const std::string& answer) {
  // orvane-random has no levels and nothing to show.
  if (TraceThink && report.Traced && Program.HasLevels)
    for (const std::string& line : DebugLines(ThinkTrace, report.Level, CurrentPosition, PlayedVariant(Variant, Chess960Flag)))
      Send(line, TFlush::Later);
  if (!InfoOption) return;
  if (report.Traced) {
    Send(InfoLineText(InfoFromTrace(ThinkTrace, report.Microseconds, answer)), TFlush::Now);
  } else if (answer == "0000") {
    Send(InfoLineText(InfoWithoutMove(InCheck(CurrentPosition), report.Microseconds)), TFlush::Now);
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
  const std::string answer = Think();
  try {
    SendInfo(LastThink, answer);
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

std::string TProcessus::Think() {
  const std::int64_t start = TickMicroseconds();
  std::string answer = "0000";
  LastThink = {};
  // Every step after the choice is guarded too: whatever fails there, the
  // answer reached so far is still given.
  TMoveList legal;
  try {
    if (const std::optional<TMove> move = ChooseAnswer(start / 1000, legal, LastThink))
      answer = OutputMove(CurrentPosition, *move, PlayedVariant(Variant, Chess960Flag));
  } catch (...) {
    LastThink.Traced = false;
    LogAppend(CaughtErrorText(), TLogTag::Note);
  }
  try {
    LastThink.Microseconds = TickMicroseconds() - start;
    const std::int64_t elapsed = LastThink.Microseconds / 1000;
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
    if (Answered) {
      lock.unlock();
      Answered();
      lock.lock();
    }
  }
}

void TProcessus::Start(std::size_t stackSize) {
  if (!Joinable) {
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
}
