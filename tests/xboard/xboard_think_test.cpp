// XBoard's protocol on the thinking thread: a GUI can always interrupt the
// engine, a move of an ended think never comes, and the options reach XBoard.
// The thinks here are long (wait mode holds the answer for most of "st 30"),
// so an interruption that waits for the think shows as 30 s, far above the
// bounds, which hold on a loaded machine and under the sanitizers.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_process.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double Bound = 10.0;  // seconds; the think lasts 30

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Lines up to and with the first that starts with prefix, within seconds.
std::optional<std::vector<std::string>> ReadUntil(TEngineProcess& engine, const std::string& prefix, double seconds) {
  std::vector<std::string> lines;
  const auto start = Clock::now();
  for (;;) {
    const double left = seconds - SecondsSince(start);
    if (left <= 0) return std::nullopt;
    const std::optional<std::string> line = engine.ReadLine(left);
    if (!line) return std::nullopt;
    lines.push_back(*line);
    if (line->starts_with(prefix)) return lines;
  }
}

bool HasMove(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (line.starts_with("move ")) return true;
  return false;
}

// An engine thinking on black's reply to e2e4, holding its answer for most of
// 30 s; "ping 1" answered shows that the think has begun.
void StartLongThink(TEngineProcess& engine) {
  engine.Write("xboard\nprotover 2\nnew\nst 30\nusermove e2e4\nping 1\n");
  ASSERT_TRUE(ReadUntil(engine, "pong 1", Bound));
}

TEST(XBoardThink, MoveNowAnswersAtOnce) {
  TEngineProcess engine("orvane", {"-w"});
  StartLongThink(engine);
  const auto start = Clock::now();
  engine.Write("?\n");
  const auto lines = ReadUntil(engine, "move ", Bound);
  ASSERT_TRUE(lines) << "no move within " << Bound << " s of ?";
  EXPECT_LT(SecondsSince(start), Bound);
}

// Each of these ends the think: the engine answers the ping at once and the
// move of the ended think is never sent, not even later.
TEST(XBoardThink, CommandsThatChangeTheGameEndTheThinkUnanswered) {
  for (const char* ender : {"force", "new", "undo", "remove", "result 1-0 {resign}", "setboard 7k/8/8/8/8/8/8/K7 b - - 0 1"}) {
    TEngineProcess engine("orvane", {"-w"});
    StartLongThink(engine);
    const auto start = Clock::now();
    engine.Write(std::string(ender) + "\nping 8\n");
    const auto lines = ReadUntil(engine, "pong 8", Bound);
    ASSERT_TRUE(lines) << ender << ": no pong within " << Bound << " s";
    EXPECT_FALSE(HasMove(*lines)) << ender;
    engine.Write("ping 9\n");
    const auto later = ReadUntil(engine, "pong 9", Bound);
    ASSERT_TRUE(later) << ender;
    EXPECT_FALSE(HasMove(*later)) << ender;
    EXPECT_LT(SecondsSince(start), Bound) << ender;
  }
}

TEST(XBoardThink, QuitEndsTheProcessAtOnce) {
  TEngineProcess engine("orvane", {"-w"});
  StartLongThink(engine);
  engine.Write("quit\n");
  const std::optional<int> status = engine.Wait(Bound);
  ASSERT_TRUE(status) << "still running " << Bound << " s after quit";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_EQ(engine.ReadAll(1.0).find("move "), std::string::npos);
}

// A negative "time" is a clock that has run out: the engine answers at once
// instead of holding on to the 30 s budget of the clock it was told before.
TEST(XBoardThink, ANegativeTimeIsASpentClock) {
  TEngineProcess engine("orvane", {"-w"});
  engine.Write("xboard\nprotover 2\nnew\nlevel 0 5000 0\ntime 3000000\notim 3000000\ntime -10\nping 1\n");
  ASSERT_TRUE(ReadUntil(engine, "pong 1", Bound));
  const auto start = Clock::now();
  engine.Write("usermove e2e4\n");
  ASSERT_TRUE(ReadUntil(engine, "move ", Bound)) << "no move within " << Bound << " s on a spent clock";
  EXPECT_LT(SecondsSince(start), Bound);
}

// Skill Level is offered to XBoard, and setting it there changes the play:
// level 0 misses the mate in one that level 20 always plays.
TEST(XBoardOptions, SkillLevelReachesXBoard) {
  TEngineProcess engine("orvane");
  engine.Write("xboard\nprotover 2\n");
  const auto features = ReadUntil(engine, "feature done=1", Bound);
  ASSERT_TRUE(features);
  bool offered = false;
  for (const std::string& line : *features) offered = offered || line == "feature option=\"Skill Level -spin 20 0 20\"";
  EXPECT_TRUE(offered);
  auto mates = [&engine](int tries) {
    int count = 0;
    for (int i = 0; i < tries; ++i) {
      engine.Write("new\nforce\nsetboard 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\ngo\n");
      const auto lines = ReadUntil(engine, "move ", Bound);
      if (!lines) return -1;
      count += lines->back() == "move a1a8";
    }
    return count;
  };
  EXPECT_EQ(mates(10), 10);
  engine.Write("option Skill Level=0\n");
  EXPECT_LT(mates(20), 20);
  engine.Write("option Skill Level=20\n");
  EXPECT_EQ(mates(10), 10);
}

}  // namespace
