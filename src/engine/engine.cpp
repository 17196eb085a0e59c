#include "engine/engine.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/commandkind.h"
#include "engine/commandqueue.h"
#include "engine/errors.h"
#include "engine/handlers.h"
#include "engine/options.h"
#include "engine/strength.h"
#include "engine/xboard.h"
#include "log/format.h"
#include "log/log.h"
#include "log/send.h"
#include "parser/patterns.h"
#include "platform/platform.h"
#include "select/random.h"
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

void SendUciAnswer() {
  Send(Format("id name %s %s%s", EngineName, OrvaneVersion.data(), Program.NameSuffix), TFlush::Later);
  Send(Format("id author %s", EngineAuthor), TFlush::Later);
  Send("option name UCI_Chess960 type check default false", TFlush::Later);
  Send("option name UCI_Capablanca type check default false", TFlush::Later);
  Send("option name UCI_Caparandom type check default false", TFlush::Later);
  Send("option name UCI_Gothic type check default false", TFlush::Later);
  Send(
      "option name UCI_Variant type combo default chess var capablanca var caparandom var chess var fischerandom "
      "var gothic",
      TFlush::Later);
  Send(Format("option name Seed type spin default 0 min 0 max %u", MaxSeed), TFlush::Later);
  SendMoreOptionLines(Program.HasLevels);
  Send("uciok", TFlush::Now);
}

// Hands a command to its handler; "stop" and "quit" have done their work
// (ending a think) before they get here.
void DispatchCommand(std::string_view line) {
  if (InXBoardMode()) {
    HandleXBoardCommand(line);
  } else if (line == "xboard") {
    EnterXBoardMode();
  } else if (line == "uci") {
    SendUciAnswer();
  } else if (line == "isready") {
    Send("readyok", TFlush::Now);
  } else if (line == "stop") {
    LogAppend(" ** Stop: no think is running any more", TLogTag::Note);
  } else if (line == "debug" || line.starts_with("debug ")) {
    HandleDebug(line);
  } else if (HandleSetOption(line)) {
    // handled: a line holding the set-option pattern is one, whatever it begins with
  } else if (line == "ucinewgame") {
    HandleNewGame();
  } else if (IsPositionLine(line)) {
    HandlePosition(line);
  } else if (IsGoLine(line)) {
    HandleGo(line);
  } else if (line == "board") {
    HandleBoard();
  } else {
    LogAppend(Format(" ** Unknown command [%.*s]", static_cast<int>(line.size()), line.data()), TLogTag::Note);
  }
}

}  // namespace

void StopThinking() {
  if (ThinkingThread) ThinkingThread->WaitFor();
}

void StartEngine(const TProgram& program, bool waitMode, bool infoMode) {
  Program = program;
  Generator.Seed(StartUpSeed());
  LogAppend(Banner(), TLogTag::Note);
  Variant = "chess";
  Chess960Flag = false;
  ResetXBoardMode();
  ThinkingThread.reset();
  ThinkEvent.Reset();
  WaitMode = waitMode;
  SeedOption = 0;
  SkillLevel = MaxSkillLevel;
  LimitStrength = false;
  EloOption = MaxUciElo;
  InfoOption = infoMode;
  DebugMode = false;
  TraceThink = false;
  // Here rather than at the first "go": a fresh process's first answer on a
  // 5 ms clock was late one time in ten while the exchange cache's page was
  // faulted in.
  if (Program.Prepare) Program.Prepare();
}

bool HandleCommand(std::string_view received) {
  if (LogEnabled()) LogAppend(std::string(" -> ").append(received), TLogTag::Note);
  // UCI allows any blanks and tabs between tokens; the commands are tested in
  // one spelling.
  const std::string folded = FoldBlanks(received);
  const std::string_view line = folded;
  if (line == "stop" || line == "quit") ThinkEvent.Signal();
  // Input is read while a think runs: only the lines that touch the state it
  // reads wait for its answer.
  if (!HandledWithoutWaiting(line)) StopThinking();
  if (line == "quit") return false;
  ExecuteCommand(line);
  return true;
}

void ExecuteCommand(std::string_view line) {
  try {
    DispatchCommand(line);
  } catch (...) {
    LogAppend(CaughtErrorText(), TLogTag::Note);
  }
}

void StopEngine() {
  ThinkEvent.Signal();
  StopThinking();
  ThinkingThread.reset();
  SendFlush();
}

int RunEngine(int argc, char** argv, const TProgram& program) {
  // A closed output is noticed by the failing write, which ends the program quietly.
  IgnoreBrokenPipe();
  UseBinaryStandardStreams();
  bool waitMode = false;
  bool infoMode = false;
  for (int i = 1; i < argc; ++i) {
    waitMode = waitMode || std::strcmp(argv[i], "-w") == 0 || std::strcmp(argv[i], "--wait") == 0;
    infoMode = infoMode || std::strcmp(argv[i], "-i") == 0 || std::strcmp(argv[i], "--info") == 0;
  }
  StartEngine(program, waitMode, infoMode);
  RunCommandLoop(STDIN_FILENO);
  return 0;
}
