// End-to-end: a think that would last for seconds ends at the cap of the go
// line, or at once on "stop" or "quit", always with a legal move.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "chess/fen.h"
#include "chess/legal.h"
#include "engine/engine_process.h"

namespace {

using Clock = std::chrono::steady_clock;

// 76 queens on 10x8, each king walled in by queens: the search needs one to
// two seconds here (a bench board with a few queens of the other colour).
const char* const LongThinkFen =
    "kqqqqQqQqQ/qqQqqqQ2Q/QQQqQqqQqQ/QqQQqQQQQq/qqqqQQQQqQ/qQQqqqqQQq/qQqQQQQqQQ/QQqqQqqQQK b - - 0 1";

// What the answer may take beyond the cap, or beyond "stop": the search polls
// every thousand nodes after a short grace, so a few milliseconds; the rest is
// room for a loaded machine. The sanitizer builds run the grace and the
// fallback about ten times slower, so they get more room; the Release build
// keeps the bound tight.
constexpr double SlackMs = ORVANE_SANITIZED ? 1500 : 400;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool IsLegalAnswer(const std::optional<std::string>& line) {
  if (!line || !line->starts_with("bestmove ")) return false;
  TPosition pos{};
  LoadFEN(pos, LongThinkFen);
  const TStrArray legal = LegalMoves(pos, true);
  return std::find(legal.begin(), legal.end(), line->substr(9)) != legal.end();
}

void StartLongThink(TEngineProcess& engine, const char* go) {
  engine.Line("setoption name UCI_Variant value capablanca");
  engine.Line(std::string("position fen ") + LongThinkFen);
  engine.Line(go);
}

TEST(ThinkLimits, TheCapEndsTheThinkWithALegalMove) {
  struct TCase {
    const char* Go;
    double CapMs;
  };
  const TCase cases[] = {
      {"go wtime 1000 btime 1000", 100},  // a tenth of the clock
      {"go wtime 900000 btime 900000", 1000},
      {"go movetime 300", 300},
      {"go infinite", 1000},
  };
  TEngineProcess engine("orvane");
  for (const TCase& c : cases) {
    const auto start = Clock::now();
    StartLongThink(engine, c.Go);
    const std::optional<std::string> answer = engine.ReadLine();
    const double ms = MillisecondsSince(start);
    std::printf("%s: bestmove after %.0f ms\n", c.Go, ms);
    EXPECT_TRUE(IsLegalAnswer(answer)) << c.Go << ": " << answer.value_or("<none>");
    EXPECT_LT(ms, c.CapMs + SlackMs) << c.Go;
  }
}

TEST(ThinkLimits, StopAndQuitEndALongThinkAtOnce) {
  for (const char* command : {"stop", "quit"}) {
    TEngineProcess engine("orvane");
    StartLongThink(engine, "go movetime 60000");
    // Still thinking after a while: the board keeps it busy for seconds.
    ASSERT_FALSE(engine.ReadLine(0.3).has_value()) << "the think ended before " << command;
    const auto sent = Clock::now();
    engine.Line(command);
    const std::optional<std::string> answer = engine.ReadLine();
    const double ms = MillisecondsSince(sent);
    std::printf("%s: bestmove after %.1f ms\n", command, ms);
    EXPECT_TRUE(IsLegalAnswer(answer)) << command << ": " << answer.value_or("<none>");
    EXPECT_LT(ms, 50 + SlackMs) << command;
    if (std::string(command) == "quit") {
      const std::optional<int> status = engine.Wait(5.0);
      ASSERT_TRUE(status.has_value()) << "quit did not end the process";
      EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    } else {
      engine.Line("isready");
      EXPECT_EQ(engine.ReadLine(), "readyok");
    }
  }
}

// A queen that may take a pawn defended by a pawn: the full search plays
// d1d4 or d1d5, never d1d6. A short cap or a stop right after "go" must not
// change that: the search gets its grace first, counted in nodes. The own
// clock is another matter: its limit is honoured at once, so on a loaded
// machine (or in the sanitizer build) it may pass before a root move is
// scored, and the fallback answers; what holds then is a legal move within
// the clock that does not hand the queen to the pawn.
TEST(ThinkLimits, ShortCapsAndEarlyStopsKeepTheFullSearchsAnswer) {
  const char* const fen = "4k3/4p3/3p4/8/8/8/8/3QK3 w - - 0 1";
  struct TCase {
    std::vector<std::string> Lines;
    double ClockMs;  // the own clock when it is the limit, 0 when the grace covers the cap
  };
  const TCase cases[] = {
      {{"go movetime 0"}, 0},
      {{"go movetime 5"}, 0},
      {{"go movetime 10"}, 0},
      {{"go wtime 100 btime 100"}, 100},
      {{"go wtime 50 btime 50 winc 1000 binc 1000"}, 50},
      {{"go", "stop"}, 0},
      {{"go", "quit"}, 0},
  };
  TPosition pos{};
  LoadFEN(pos, fen);
  const TStrArray legal = LegalMoves(pos, true);
  for (const TCase& c : cases) {
    const std::string& go = c.Lines[0];
    for (int run = 0; run < 3; ++run) {
      TEngineProcess engine("orvane");
      engine.Line(std::string("position fen ") + fen);
      std::string sent;
      for (const std::string& line : c.Lines) sent += line + "\n";
      const auto start = Clock::now();
      engine.Write(sent);
      const std::optional<std::string> answer = engine.ReadLine();
      const double ms = MillisecondsSince(start);
      ASSERT_TRUE(answer && answer->starts_with("bestmove ")) << go << ": " << answer.value_or("<none>");
      const std::string move = answer->substr(9);
      if (c.ClockMs == 0) {
        EXPECT_TRUE(move == "d1d4" || move == "d1d5") << go << ": " << move;
      } else {
        EXPECT_NE(std::find(legal.begin(), legal.end(), move), legal.end()) << go << ": " << move;
        EXPECT_NE(move, "d1d6") << go;
        EXPECT_LT(ms, c.ClockMs + SlackMs) << go;
      }
      if (c.Lines.back() != "quit") engine.Line("quit");
      const std::optional<int> status = engine.Wait();
      EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << go;
    }
  }
}

// Whatever the go line says, the think stays inside the own clock, and a
// clock that has run out gets its answer at once. Each line would have
// thought or waited for a minute or more before; the bound only separates
// the two.
TEST(ThinkLimits, TheOwnClockBoundsTheThinkWhateverTheGoLineSays) {
  struct TCase {
    const char* Args;
    const char* Position;
    const char* Go;
  };
  const std::string crowded = std::string("position fen ") + LongThinkFen;
  const TCase cases[] = {
      {"", crowded.c_str(), "go btime 500 wtime 500 movetime 60000"},
      {"", crowded.c_str(), "go btime -100 wtime 5000 movetime 60000"},
      {"-w", "position startpos", "go wtime -100 btime 5000 movetime 60000"},
  };
  for (const TCase& c : cases) {
    TEngineProcess engine("orvane", *c.Args ? std::vector<std::string>{c.Args} : std::vector<std::string>{});
    engine.Line("setoption name UCI_Variant value capablanca");
    engine.Line(c.Position);
    const auto start = Clock::now();
    engine.Line(c.Go);
    const std::optional<std::string> answer = engine.ReadLine();
    const double ms = MillisecondsSince(start);
    std::printf("%s %s: bestmove after %.0f ms\n", c.Args, c.Go, ms);
    ASSERT_TRUE(answer && answer->starts_with("bestmove ")) << c.Go << ": " << answer.value_or("<none>");
    if (c.Position == crowded) {
      EXPECT_TRUE(IsLegalAnswer(answer)) << c.Go << ": " << *answer;
    }
    EXPECT_LT(ms, 5000) << c.Args << " " << c.Go;
  }
}

}  // namespace
