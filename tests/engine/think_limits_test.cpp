// End-to-end: a think that would last for seconds ends at the cap of the go
// line, or at once on "stop" or "quit", always with a legal move.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "chess/fen.h"
#include "chess/legal.h"
#include "engine/engine_process.h"

namespace {

using Clock = std::chrono::steady_clock;

// 76 queens on 10x8, each king walled in by its own queens: the exact search
// needs seconds here.
const char* const LongThinkFen =
    "kqqqqQqQqQ/qqQqqqQ2Q/QqQqQqqQqq/QqQQQQQQQq/qqqqQQQQqq/qQQqqqqQQq/qQqQQQQqQQ/QQQqQqqQQK b - - 0 1";

// What the answer may take beyond the cap, or beyond "stop": the search polls
// every thousand nodes, so a few milliseconds; the rest is room for a loaded
// machine and the sanitizer builds.
constexpr double SlackMs = 400;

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

}  // namespace
