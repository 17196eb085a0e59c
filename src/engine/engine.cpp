#include "engine/engine.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/commandkind.h"
#include "engine/errors.h"
#include "engine/handlers.h"
#include "engine/options.h"
#include "engine/xboard.h"
#include "log/format.h"
#include "log/log.h"
#include "log/send.h"
#include "parser/patterns.h"
#include "platform/platform.h"
#include "version.h"

namespace {

constexpr const char* EngineName = "Orvane";
constexpr const char* EngineAuthor = "Ebrantis";

// " ** Orvane <version> yyyy/mm/dd hh:mm:ss <toolchain> x86_64-Linux" (or -Windows)
std::string Banner() {
  static constexpr const char* Months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const char* date = __DATE__;  // "Mmm dd yyyy"
  const int month = static_cast<int>((std::strstr(Months, std::string(date, 3).c_str()) - Months) / 3) + 1;
  const int day = std::atoi(date + 4);
#if defined(__clang__)
  const std::string toolchain = "Clang " __clang_version__;
#else
  const std::string toolchain = "GCC " __VERSION__;
#endif
  return Format(" ** %s %s %s/%02d/%02d %s %s %s", EngineName, OrvaneVersion.data(), date + 7, month, day,
                __TIME__, toolchain.c_str(), std::string(TargetName()).c_str());
}

}  // namespace

TEngine::TEngine(const TProgram& program, bool waitMode, bool infoMode, std::function<void()> answered)
    : State(program, waitMode, infoMode), Thinker(std::move(answered)) {
  State.Generator.Seed(StartUpSeed());
  LogAppend(Banner(), TLogTag::Note);
  // Here rather than at the first "go": a fresh process's first answer on a
  // 5 ms clock was late one time in ten while the exchange cache's page was
  // faulted in.
  if (program.Prepare) program.Prepare();
}

TEngine::~TEngine() {
  try {
    EndThink();
    SendFlush();
  } catch (...) {
  }
}

void TEngine::SendUciAnswer() {
  Send(Format("id name %s %s%s", EngineName, OrvaneVersion.data(), State.Program.NameSuffix), TFlush::Later);
  Send(Format("id author %s", EngineAuthor), TFlush::Later);
  for (const std::string& line : UciOptionLines(State)) Send(line, TFlush::Later);
  Send("uciok", TFlush::Now);
}

void TEngine::StartThink(const TGoParams& go) { Thinker.Start(MakeThinkRequest(State, go)); }

void TEngine::Deliver(const TThinkAnswer& answer) {
  State.Generator = answer.Generator;
  if (State.XBoard.Active) return SendXBoardAnswer(State, answer);
  for (const std::string& line : answer.InfoLines) Send(line, TFlush::Later);
  Send("bestmove " + answer.Move, TFlush::Now);
}

bool TEngine::DeliverReady() {
  const std::optional<TThinkAnswer> answer = Thinker.TakeIfReady();
  if (answer) Deliver(*answer);
  return answer.has_value();
}

void TEngine::Stop() {
  if (!Thinking()) LogAppend(" ** Stop: no think is running any more", TLogTag::Note);
  EndThink();
}

void TEngine::EndThink() {
  if (State.XBoard.Active) return CancelThink();
  Thinker.Stop();
  FinishThink();
}

void TEngine::FinishThink() {
  if (const std::optional<TThinkAnswer> answer = Thinker.Take()) Deliver(*answer);
}

void TEngine::CancelThink() {
  Thinker.Stop();
  if (Thinker.Take()) LogAppend(" ** The think's move is dropped: the game has changed", TLogTag::Note);
}

bool TEngine::WaitsForThink(std::string_view line) const {
  // XBoard's lines never wait: each one is handled beside the think or ends it.
  return !State.XBoard.Active && !HandledWithoutWaiting(State, line);
}

void TEngine::DispatchXBoard(std::string_view line) {
  switch (XBoardInterrupt(line)) {
    case TXBoardInterrupt::MoveNow:
      Thinker.Stop();
      return;
    case TXBoardInterrupt::Cancel:
      CancelThink();
      break;
    case TXBoardInterrupt::None:
      break;
  }
  if (HandleXBoardCommand(State, line) && !Thinking()) StartThink(XBoardGoParams(State));
}

// Hands a command to its handler; "quit" and UCI's "stop" never get here:
// Handle and the command loop end the think for them (TEngine::Stop).
void TEngine::Dispatch(std::string_view line) {
  if (State.XBoard.Active) {
    DispatchXBoard(line);
  } else if (line == "xboard") {
    State.XBoard = TXBoardState{};
    State.XBoard.Active = true;
  } else if (line == "uci") {
    SendUciAnswer();
  } else if (line == "isready") {
    Send("readyok", TFlush::Now);
  } else if (line == "debug" || line.starts_with("debug ")) {
    HandleDebug(State, line);
  } else if (HandleSetOption(State, line)) {
    // handled: a line holding the set-option pattern is one, whatever it begins with
  } else if (line == "ucinewgame") {
    ReseedForNewGame(State);
  } else if (IsPositionLine(line)) {
    HandlePosition(State, line);
  } else if (IsGoLine(line)) {
    StartThink(ParseGo(line));
  } else if (line == "board") {
    HandleBoard(State);
  } else {
    LogAppend(Format(" ** Unknown command [%.*s]", static_cast<int>(line.size()), line.data()), TLogTag::Note);
  }
}

void TEngine::Execute(std::string_view line) {
  try {
    Dispatch(line);
  } catch (...) {
    LogAppend(CaughtErrorText(), TLogTag::Note);
  }
}

bool TEngine::Handle(std::string_view received) {
  if (LogEnabled()) LogAppend(std::string(" -> ").append(received), TLogTag::Note);
  // UCI allows any blanks and tabs between tokens; the commands are tested in
  // one spelling.
  const std::string folded = FoldBlanks(received);
  const std::string_view line = folded;
  DeliverReady();
  if (line == "quit") {
    EndThink();
    return false;
  }
  if (!State.XBoard.Active && line == "stop") {
    Stop();
    return true;
  }
  if (WaitsForThink(line)) FinishThink();
  Execute(line);
  // XBoard's callers of this path want the engine's move before their next line.
  if (State.XBoard.Active) FinishThink();
  DeliverReady();
  return true;
}
