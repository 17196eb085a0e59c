#include "engine/think.h"

#include <chrono>
#include <optional>

#include "chess/attack.h"
#include "chess/fen.h"
#include "chess/legal.h"
#include "chess/notation.h"
#include "engine/budget.h"
#include "engine/errors.h"
#include "engine/infoline.h"
#include "log/format.h"
#include "log/log.h"
#include "select/choicetrace.h"

namespace {

std::int64_t TickMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// What the think tells besides its answer.
struct TThinkReport {
  bool Traced = false;  // the trace holds this think's choice
  std::int64_t Microseconds = 0;  // the choice's time, the wait of wait mode left out
};

// The board, then what the choice found out, from its trace.
void LogChoice(const TPosition& pos, const TChoiceTrace& trace) {
  LogAppend(BoardText(pos), TLogTag::Trace);
  for (const std::string& line : TraceLines(trace))
    LogAppend(line, line.starts_with(" ** ") ? TLogTag::Note : TLogTag::Trace);
}

// The protected move choice: the program's choice among the legal moves
// (listed once, here), or after an error a random legal move (without
// castling when the list with castling itself failed); none when there is no
// legal move. The choice ends by the cap of the go, or on a stop, once the
// search's grace is spent; never past what the own clock allows, unless that
// was spent already at the go (ThinkLimits).
std::optional<TMove> ChooseAnswer(TThinkRequest& request, std::int64_t startMs, const TEvent& stop,
                                  TChoiceTrace& trace, TThinkReport& report) {
  const TPosition& pos = request.Position;
  TMoveList legal;
  try {
    GenLegalMoves(legal, pos, true);
    if (legal.Empty()) return std::nullopt;
    const TChoiceInput input{.Position = pos,
                             .Legal = legal.View(),
                             .History = request.History,
                             .Limits = ThinkLimits(request.Go, pos.BlackToMove, startMs, &stop.SignalledFlag()),
                             .Level = request.Level};
    const bool logged = LogEnabled();
    const bool traced = logged || request.Info || request.Trace;
    const TMove move = request.Choose(input, request.Generator, traced ? &trace : nullptr);
    report.Traced = traced;
    if (logged) LogChoice(pos, trace);
    return move;
  } catch (...) {
    LogAppend(CaughtErrorText(), TLogTag::Note);
  }
  if (legal.Empty()) {
    try {
      GenLegalMoves(legal, pos, false);
    } catch (...) {
      LogAppend(CaughtErrorText(), TLogTag::Note);
    }
  }
  if (legal.Empty()) return std::nullopt;
  return legal[request.Generator.Draw(legal.Count)];
}

// The trace lines after "debug on" and the Info line, before the answer.
void AddInfo(const TThinkRequest& request, const TChoiceTrace& trace, const TThinkReport& report,
             TThinkAnswer& answer) {
  if (request.Trace && report.Traced)
    answer.InfoLines = DebugLines(trace, request.Level, request.Position, request.Notation);
  if (!request.Info) return;
  if (report.Traced) {
    answer.InfoLines.push_back(InfoLineText(InfoFromTrace(trace, report.Microseconds, answer.Move)));
  } else if (answer.Move == "0000") {
    answer.InfoLines.push_back(InfoLineText(InfoWithoutMove(InCheck(request.Position), report.Microseconds)));
  }
}

// Holds the answer back until about 100 ms before the budget is used up (and
// well inside the own clock), or until a stop.
void WaitForBudget(const TThinkRequest& request, std::int64_t elapsed, TEvent& stop) {
  const std::int64_t rest = HoldBack(request.Go, request.Position.BlackToMove) - elapsed;
  if (!request.WaitMode || rest <= 0) return;
  LogAppend(Format("** Waiting for %lld ms", static_cast<long long>(rest)), TLogTag::Trace);
  stop.WaitFor(rest);
}

}  // namespace

TThinkAnswer Think(TThinkRequest& request, TEvent& stop, TChoiceTrace& trace) {
  const std::int64_t start = TickMicroseconds();
  TThinkAnswer answer;
  TThinkReport report;
  // Every step after the choice is guarded too: whatever fails there, the
  // answer reached so far is still given.
  try {
    if (const std::optional<TMove> move = ChooseAnswer(request, start / 1000, stop, trace, report))
      answer.Move = OutputMove(request.Position, *move, request.Notation);
  } catch (...) {
    report.Traced = false;
    LogAppend(CaughtErrorText(), TLogTag::Note);
  }
  try {
    report.Microseconds = TickMicroseconds() - start;
    AddInfo(request, trace, report, answer);
    const std::int64_t elapsed = report.Microseconds / 1000;
    LogAppend("REM Time elapsed " + FormatElapsed(elapsed), TLogTag::Trace);
    WaitForBudget(request, elapsed, stop);
  } catch (...) {
    try {
      LogAppend(CaughtErrorText(), TLogTag::Note);
    } catch (...) {
    }
  }
  answer.Generator = request.Generator;
  return answer;
}

std::string FormatElapsed(std::int64_t milliseconds) {
  const std::int64_t seconds = milliseconds / 1000;
  return Format("%02d:%02d:%02d:%03d", static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60),
                static_cast<int>(seconds % 60), static_cast<int>(milliseconds % 1000));
}
