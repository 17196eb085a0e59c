// Fuzz target: the whole command handling of the main thread.
//
// Input: a session of command lines, split by the engine's own line reader
// (LF, CR or CRLF). Each line goes through TEngine::Handle as the web
// worker passes it, "go" starting a real thinking thread with the
// program's move choice: ChooseMove for inputs of even length, RandomMove for
// odd ones; the lines the loop handles during a think run while it runs.
// Every answer is read back from the output and checked: each "go" gets
// exactly one "bestmove", legal in the position it was asked for, each
// "isready" one "readyok", and nothing else but the known answers.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

#include "checks.h"
#include "chess/legal.h"
#include "chess/notation.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/programs.h"
#include "log/send.h"
#include "parser/patterns.h"
#include "select/random.h"
#include "version.h"

using fuzzcheck::Fail;
using fuzzcheck::Require;

namespace {

constexpr std::size_t MaxLines = 48;  // a longer session adds time, not new paths

const TProgram& Orvane = OrvaneProgram;
const TProgram& OrvaneRandom = OrvaneRandomProgram;

// The engine writes to a file in memory, read back after every command.
int MemoryFile(const char* name) {
  const int fd = memfd_create(name, 0);
  if (fd < 0) Fail("memfd_create", name);
  return fd;
}

const int OutputFile = MemoryFile("orvane-output");
const int InputFile = MemoryFile("orvane-input");

bool IsMoveString(std::string_view move) {
  static const std::regex Move("[a-j][1-8][a-j][1-8][rnbqac]?");
  return std::regex_match(move.begin(), move.end(), Move);
}

// A move of a position line as received: the promotion letter in either case.
// A move as the history keeps it: a legal move as received, or "0000", the null move.
bool IsReceivedMove(std::string_view move) {
  static const std::regex Move("[a-j][1-8][a-j][1-8][rnbqacRNBQAC]?|0000");
  return std::regex_match(move.begin(), move.end(), Move);
}

// Everything the engine may write, but for "bestmove" which is checked apart.
bool IsKnownLine(std::string_view line, const TProgram& program) {
  static const std::regex Board(
      R"(|  \+   A B C D E F G H I J|  [1-8]  ( [#.PNBRACQKpnbracqk]){10}( <-)?|  \* Castling [A-Ja-j]+|  \* Castling -|  \* En passant [!-~]*)");
  if (line == "id name Orvane " + std::string(OrvaneVersion) + program.NameSuffix) return true;
  if (line == "id author Ebrantis" || line == "uciok" || line == "readyok") return true;
  if (line.starts_with("option name UCI_")) return true;
  if (line == "option name Seed type spin default 0 min 0 max 2147483647") return true;
  if (line.starts_with("option name Skill Level ") || line.starts_with("option name Info ")) return true;
  // The Info line and, after "debug on", the trace.
  static const std::regex Info(
      R"(info depth [03] score (cp -?[0-9]+|mate -?[01]) nodes [0-9]+ nps [0-9]+ time [0-9]+( pv [a-j][1-8][a-j][1-8][nbrqac]?)?|info string [ -~]+)");
  if (std::regex_match(line.begin(), line.end(), Info)) return true;
  return std::regex_match(line.begin(), line.end(), Board);
}

class TModel {
 public:
  explicit TModel(const TProgram& program) : Program(program) {}

  // Reads whatever the engine wrote since the last call.
  void ReadOutput() {
    char buffer[4096];
    for (;;) {
      const ssize_t n = pread(OutputFile, buffer, sizeof buffer, static_cast<off_t>(Offset));
      if (n <= 0) break;
      Offset += static_cast<std::size_t>(n);
      Pending.append(buffer, static_cast<std::size_t>(n));
    }
    std::size_t end;
    while ((end = Pending.find('\n')) != std::string::npos) {
      CheckLine(Pending.substr(0, end));
      Pending.erase(0, end + 1);
    }
  }

  // Called with no thinking thread: the answer of the last "go" is complete.
  void SettleGo() {
    ReadOutput();
    if (!GoPosition) return;
    Require(Answers.size() == 1, "one go, not one bestmove", std::to_string(Answers.size()));
    const std::string answer = Answers.front();
    TMoveList legal;
    GenLegalMoves(legal, *GoPosition, true);
    if (legal.Empty()) {
      Require(answer == "0000", "bestmove without a legal move", answer);
    } else {
      const bool found = std::any_of(legal.begin(), legal.end(), [&](TMove move) {
        return OutputMove(*GoPosition, move, GoVariant) == answer;
      });
      Require(found, "bestmove is not a legal move", answer);
    }
    Answers.clear();
    GoPosition.reset();
  }

  void StartedGo(const TSession& state) {
    Require(!GoPosition, "a go started while another was unsettled");
    GoPosition = state.Game.Position();
    GoVariant = state.Notation();
  }

  void AskedReady() { ++ReadyExpected; }

  void Finish() {
    ReadOutput();
    Require(Pending.empty(), "output does not end with a line break", Pending);
    Require(ReadyExpected == ReadySeen, "readyok count",
            std::to_string(ReadyExpected) + " asked, " + std::to_string(ReadySeen) + " written");
  }

 private:
  void CheckLine(const std::string& line) {
    if (line.starts_with("bestmove ")) {
      const std::string move = line.substr(9);
      Require(move == "0000" || IsMoveString(move), "malformed bestmove", line);
      Require(GoPosition.has_value(), "bestmove without a go", line);
      Answers.push_back(move);
      return;
    }
    if (line == "readyok") ++ReadySeen;
    Require(IsKnownLine(line, Program), "unknown output line", line);
  }

  const TProgram& Program;
  std::size_t Offset = 0;
  std::string Pending;
  std::optional<TPosition> GoPosition;
  std::string GoVariant;
  std::vector<std::string> Answers;
  int ReadyExpected = 0;
  int ReadySeen = 0;
};

void CheckState(const TSession& state) {
  fuzzcheck::CheckPosition(state.Game.Position(), "the game's position");
  for (const std::string& move : state.Game.Recent()) Require(IsReceivedMove(move), "move history entry", move);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetSendDescriptor(OutputFile);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (ftruncate(InputFile, 0) != 0 || pwrite(InputFile, data, size, 0) != static_cast<ssize_t>(size) ||
      lseek(InputFile, 0, SEEK_SET) != 0 || ftruncate(OutputFile, 0) != 0 || lseek(OutputFile, 0, SEEK_SET) != 0)
    Fail("preparing the session files", "");
  const TProgram& program = size % 2 == 0 ? Orvane : OrvaneRandom;
  TEngine engine(program, false, false);
  engine.Session().Generator.Seed(1);  // the start-up seed comes from the clock; a crash must replay
  TModel session(program);

  TLineReader input(InputFile);
  std::string line;
  std::size_t count = 0;
  while (++count <= MaxLines && input.ReadLine(line)) {
    const std::string command = FoldBlanks(line);  // as the loop dispatches it
    // After "xboard" the lines are XBoard's protocol, whose answers this
    // session does not model: the UCI session ends there.
    if (command == "xboard") break;
    // The loop waits for the think only before these lines; the state is
    // checked only then, as the think reads it without locks.
    if (engine.WaitsForThink(command)) {
      engine.FinishThink();
      session.SettleGo();
      CheckState(engine.Session());
    }
    // The set-option test comes first in the loop, so "go..." may still be a set-option.
    std::string name, value;
    if (command.starts_with("go") && !ParseSetOption(command, name, value)) session.StartedGo(engine.Session());
    if (command == "isready") session.AskedReady();
    if (!engine.Handle(line)) break;
    session.ReadOutput();
  }
  engine.EndThink();
  session.SettleGo();
  CheckState(engine.Session());
  session.Finish();
  return 0;
}
