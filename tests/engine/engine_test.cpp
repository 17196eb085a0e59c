// The command loop and its parts, in-process: budgets, options, the event,
// line reading, the thinking thread's fallbacks, and the log texts.
#include "engine/engine.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "chess/legal.h"
#include "chess/variants.h"
#include "engine/budget.h"
#include "engine/commandkind.h"
#include "engine/event.h"
#include "engine/handlers.h"
#include "engine/input.h"
#include "engine/options.h"
#include "engine/thinker.h"
#include "log/log.h"
#include "log/send.h"
#include "select/choice.h"
#include "select/random.h"
#include "select/randommove.h"
#include "support/log_capture.h"
#include "version.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(GoMoveTime, FollowsTheFirstShapeThatMatches) {
  struct TCase {
    const char* Line;
    bool Black;
    std::uint32_t Budget;
  };
  const TCase cases[] = {
      {"go wtime 60000 btime 30000", false, 60},
      {"go wtime 60000 btime 30000", true, 30},
      {"go btime 30000 wtime 60000", true, 30},
      {"go wtime 60000 btime 999", true, 0},
      {"go wtime 60000 btime 30000 winc 2000 binc 1000", false, 2060},
      {"go wtime 60000 btime 30000 binc 1000 winc 2000", true, 1030},
      {"go wtime 60000 btime 30000 movestogo 0", false, 60000},
      {"go wtime 60000 btime 30000 movestogo 1", true, 30000},
      {"go wtime 60000 btime 30000 movestogo 7", false, 8571},
      {"go wtime 60000 btime 30000 winc 10 binc 20 movestogo 7", false, 70},
      {"go movetime 500", true, 500},
      {"go", false, 1000},
      {"go infinite", false, 1000},
      {"go depth 3", true, 1000},
      {"gothic", false, 1000},
      {"go wtime 2147483647 btime 1 winc 2147483647 binc 0", false, 2147483u + 2147483647u},
      {"go wtime 99999999999 btime 1 winc 99999999999 binc 0", false, 2147483u + 2147483647u},
      {"go movetime 99999999999", false, 2147483647u},
      // The clock fields in any order, among other tokens.
      {"go movestogo 1 wtime 500 btime 400", false, 500},
      {"go ponder wtime 300000 btime 300000", true, 300},
      {"go winc 0 wtime 300000 btime 300000", false, 300},
      {"go depth 5 movetime 300", false, 300},
      {"go infinite btime 30000 searchmoves e2e4 wtime 60000", true, 30},
      // One increment: the missing one counts 0, and moves to go are ignored.
      {"go wtime 300000 btime 300000 binc 2000", false, 300},
      {"go wtime 300000 btime 300000 binc 2000", true, 2300},
      {"go wtime 9 btime 8 movestogo 5 winc 7 binc 6", false, 7},
      // One time alone is no clock: the move time, or 1000.
      {"go wtime 500 movetime 200", false, 200},
      {"go btime 500", true, 1000},
      // The own time with its increment is a clock; an empty one counts the increment.
      {"go wtime 30000 winc 100", false, 130},
      {"go wtime 0 winc 100", false, 100},
      {"go wtime -5 winc 100", false, 100},
      {"go wtime 0 btime 0 winc 100 binc 100", true, 100},
  };
  for (const TCase& c : cases) EXPECT_EQ(GoMoveTime(c.Line, c.Black), c.Budget) << c.Line << " black " << c.Black;
}

TEST(GoThinkCap, MoveTimeElseATenthOfTheOwnClockAtMostOneSecondNeverPastTheClock) {
  struct TCase {
    const char* Line;
    bool Black;
    std::uint32_t Cap;
  };
  const TCase cases[] = {
      {"go movetime 300", false, 300},
      {"go movetime 60000", true, 60000},
      {"go wtime 5000 btime 800", false, 500},
      {"go wtime 5000 btime 800", true, 80},
      {"go btime 800 wtime 5000", true, 80},
      {"go wtime 60000 btime 60000 winc 1000 binc 1000", false, 1000},
      {"go wtime 0 btime 0", true, 0},
      {"go", false, 1000},
      {"go infinite", true, 1000},
      {"go depth 5", false, 1000},
      // The fields in any order, and the own clock even without the other.
      {"go ponder binc 10 btime 800 wtime 5000", true, 80},
      {"go depth 5 movetime 300", false, 300},
      {"go wtime 3000", false, 300},
      {"go wtime 3000", true, 1000},
      // A move time beyond the own clock: the clock less its margin.
      {"go btime 500 wtime 500 movetime 3000", true, 450},
      {"go movetime 3000 wtime 100", false, 90},
      {"go movetime 3000 wtime 100", true, 3000},
      {"go wtime 5000 btime 5000 movetime 4960", false, 4950},
      {"go wtime 5000 btime 5000 movetime 4900", false, 4900},
      // A clock that has run out: no think at all.
      {"go btime -100 wtime 5000", true, 0},
      {"go btime -100 wtime 5000 movetime 3000", true, 0},
      {"go btime -100 wtime 5000", false, 500},
      {"go movetime -5", false, 0},
      {"go wtime 0 winc 100", false, 10},
  };
  for (const TCase& c : cases) EXPECT_EQ(GoThinkCap(c.Line, c.Black), c.Cap) << c.Line << " black " << c.Black;
}

// The hard limit of a think, which the search's grace never passes: the own
// time less the margin wait mode keeps, none without an own time.
TEST(ClockLimit, TheOwnTimeLessItsMargin) {
  struct TCase {
    const char* Line;
    bool Black;
    std::optional<std::int64_t> Limit;
  };
  const TCase cases[] = {
      {"go", false, std::nullopt},
      {"go movetime 5", false, std::nullopt},
      {"go btime 500", false, std::nullopt},
      {"go btime 500", true, 450},
      {"go wtime 5000 btime 100", false, 4950},
      {"go wtime 5000 btime 100", true, 90},
      {"go wtime 50 btime 50 winc 1000 binc 1000", false, 45},
      {"go wtime 0 btime 0", false, 0},
      {"go wtime -100 btime 5000", false, 0},
      {"go wtime 2147483647", false, 2147483647 - 50},
      {"go wtime 0 winc 100", false, 90},
      {"go wtime 0 btime 0 binc 100", false, 0},
      // A few milliseconds: the search still stops before the flag, which a
      // tenth of the clock would not leave room for.
      {"go wtime 15 btime 15", false, 13},
      {"go wtime 5 btime 5", false, 3},
      {"go wtime 3 btime 3", true, 2},
      {"go wtime 1 btime 1", false, 1},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ClockLimit(ParseGo(c.Line), c.Black), c.Limit) << c.Line << " black " << c.Black;
  TGoParams negative;
  negative.WhiteTime = -100;
  EXPECT_EQ(ClockLimit(negative, false), 0);
}

// When a held-back answer goes out, counted from the start of the thinking
// thread: the budget less 100 ms, but never past the own clock less its margin.
TEST(HoldBack, StaysInsideTheOwnClock) {
  struct TCase {
    const char* Line;
    bool Black;
    std::int64_t HoldBack;
  };
  const TCase cases[] = {
      // An increment larger than the clock: 150 on the clock, a tenth kept.
      {"go wtime 150 btime 150 winc 2000 binc 2000", false, 135},
      {"go btime 120 wtime 9000 binc 1000 winc 1000", true, 108},
      {"go btime 120 wtime 9000 binc 1000 winc 1000", false, 909},
      // 1 s + 1 s: the budget fits; 1 s + 2 s: 50 ms stay on the clock.
      {"go wtime 1000 btime 1000 winc 1000 binc 1000", false, 901},
      {"go wtime 1000 btime 1000 winc 2000 binc 2000", true, 950},
      {"go wtime 60000 btime 30000 winc 2000 binc 1000", true, 930},
      // Moves to go 1: the whole clock is the budget, 100 ms stay in hand.
      {"go wtime 5000 btime 4000 movestogo 1", false, 4900},
      {"go wtime 5000 btime 4000 movestogo 1", true, 3900},
      {"go wtime 400 btime 400 movestogo 0", false, 300},
      {"go wtime 60000 btime 60000", false, 0},
      // Almost nothing left: at once, whatever the increment.
      {"go wtime 100 btime 100 winc 5000 binc 5000", false, 0},
      // An empty clock with an increment: the increment is the time of the move.
      {"go wtime 0 btime 0 winc 1000 binc 1000", true, 901},
      {"go wtime 0 btime 0 winc 100 binc 100", true, 0},
      {"go wtime 0 winc 1000", false, 901},
      {"go wtime -5 winc 1000", false, 901},
      {"go wtime 101 btime 100 winc 5000 binc 5000", false, 91},
      {"go wtime 2147483647 btime 1 winc 2147483647 binc 0", false, 2147483647 - 50},
      // No clock: the budget alone.
      {"go movetime 700", false, 600},
      {"go movetime 100", true, 0},
      {"go movetime 99999999999", false, 2147483647 - 100},
      {"go", false, 900},
      {"go infinite", true, 900},
      // Clock fields in any order.
      {"go movestogo 1 wtime 500 btime 500", false, 400},
      {"go ponder wtime 300 btime 300", false, 0},
      {"go winc 0 wtime 300 btime 300", true, 0},
      {"go depth 5 movetime 300", false, 200},
      {"go wtime 300 btime 300 binc 2000", true, 270},
      // The own time alone still bounds the wait.
      {"go wtime 500", false, 450},
      {"go wtime 500", true, 900},
      // A clock that has run out: at once.
      {"go wtime -100", false, 0},
      {"go btime 5000 wtime -100", false, 0},
      {"go wtime -100 btime 5000 movetime 60000", false, 0},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(HoldBack(ParseGo(c.Line), c.Black), c.HoldBack) << c.Line << " black " << c.Black;
  // With no clock on the line the budget is not cut; with one it is.
  EXPECT_EQ(HoldBack(5000, std::nullopt), 4900);
  EXPECT_EQ(HoldBack(5000, 3000), 2950);
  EXPECT_EQ(HoldBack(5000, 300), 270);
  EXPECT_EQ(HoldBack(0, std::nullopt), 0);
}

TEST(SetVariantOption, TrueSelectsAndOtherValuesOnlyLeaveTheirOwnVariant) {
  struct TCase {
    const char* Before;
    const char* Name;
    const char* Value;
    const char* After;
  };
  const TCase cases[] = {
      {"chess", "gothic", "TRUE", "gothic"},
      {"chess", "capablanca", "True", "capablanca"},
      {"capablanca", "capablanca", "false", "chess"},
      {"capablanca", "gothic", "false", "capablanca"},
      {"gothic", "gothic", "no", "chess"},
      {"Gothic", "gothic", "false", "Gothic"},
      {"capablanca", "caparandom", "true", "caparandom"},
  };
  TSession session({"", &RandomMove, false, nullptr}, false, false);
  const std::map<std::string, std::string> options{
      {"gothic", "UCI_Gothic"}, {"capablanca", "UCI_Capablanca"}, {"caparandom", "UCI_Caparandom"}};
  for (const TCase& c : cases) {
    session.Options.Variant = c.Before;
    SetOption(session, options.at(c.Name), c.Value, c.Value);
    EXPECT_EQ(session.Options.Variant, c.After) << c.Before << " " << c.Name << " " << c.Value;
  }
}

TEST(PlayedVariant, TheFlagKeepsTheSetupAndCastlesKingOntoRook) {
  struct TCase {
    const char* Name;
    bool Chess960;
    const char* Played;
  };
  const TCase cases[] = {
      {"chess", false, "chess"},           {"chess", true, "fischerandom"},
      {"capablanca", false, "capablanca"}, {"capablanca", true, "caparandom"},
      {"gothic", false, "gothic"},         {"gothic", true, "caparandom"},
      {"fischerandom", false, "fischerandom"}, {"fischerandom", true, "fischerandom"},
      {"caparandom", false, "caparandom"}, {"caparandom", true, "caparandom"},
      {"Gothic", true, "Gothic"},          {"chess960", false, "chess960"},
  };
  for (const TCase& c : cases) EXPECT_EQ(PlayedVariant(c.Name, c.Chess960), c.Played) << c.Name << " " << c.Chess960;
}

TEST(StartFEN, TenFilesOnlyForCapablancaAndGothic) {
  EXPECT_EQ(StartFEN("capablanca"), "rnabqkbcnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNABQKBCNR w KQkq - 0 1");
  EXPECT_EQ(StartFEN("gothic"), "rnbqckabnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNBQCKABNR w KQkq - 0 1");
  for (const char* name : {"chess", "fischerandom", "caparandom", "Gothic", "chess960", ""})
    EXPECT_EQ(StartFEN(name), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1") << name;
}

TEST(Event, AWaitEndsAtOnceWhenSignalledAndLeavesItUnsignalled) {
  TEvent event;
  event.Signal();
  auto start = Clock::now();
  EXPECT_TRUE(event.WaitFor(10'000));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  start = Clock::now();
  EXPECT_FALSE(event.WaitFor(50));  // the first wait took the signal
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(50));
  event.Signal();
  event.Reset();
  EXPECT_FALSE(event.WaitFor(1));
  std::thread signaller([&event] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    event.Signal();
  });
  start = Clock::now();
  EXPECT_TRUE(event.WaitFor(60'000));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(30));
  signaller.join();
}

// Lines from a pipe fed in pieces, so that a CR and its LF may arrive apart.
std::vector<std::string> ReadLines(const std::vector<std::string>& pieces) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  std::thread writer([&pieces, fd = fds[1]] {
    for (const std::string& piece : pieces) {
      EXPECT_EQ(write(fd, piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    close(fd);
  });
  TLineReader reader(fds[0]);
  std::vector<std::string> lines;
  for (std::string line; reader.ReadLine(line);) lines.push_back(line);
  writer.join();
  close(fds[0]);
  return lines;
}

TEST(LineReader, LinesEndAtLfCrOrCrLf) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(ReadLines({"uci\nisready\r\ngo\rstop"}), (Lines{"uci", "isready", "go", "stop"}));
  EXPECT_EQ(ReadLines({"a\r", "\nb\r", "c\n"}), (Lines{"a", "b", "c"}));
  EXPECT_EQ(ReadLines({"\n\r\n\r", "x"}), (Lines{"", "", "", "x"}));
  EXPECT_EQ(ReadLines({"par", "tial", " line\n"}), (Lines{"partial line"}));
  EXPECT_EQ(ReadLines({""}), Lines{});
  const std::string big(200'000, 'e');
  EXPECT_EQ(ReadLines({big + "\n" + "quit\n"}), (Lines{big, "quit"}));
}

TEST(FormatElapsed, HoursMinutesSecondsAndMilliseconds) {
  EXPECT_EQ(FormatElapsed(1234), "00:00:01:234");
  EXPECT_EQ(FormatElapsed(0), "00:00:00:000");
  EXPECT_EQ(FormatElapsed(((25 * 60 + 1) * 60 + 1) * 1000LL + 1), "01:01:01:001");
}

// Runs the command loop in-process with Send redirected to a pipe.
class EngineLoop : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe2(Fds, O_CLOEXEC), 0);
    fcntl(Fds[0], F_SETFL, O_NONBLOCK);
    SetSendDescriptor(Fds[1]);
    Engine = std::make_unique<TEngine>(TProgram{"", &RandomMove, false, nullptr}, false, false);
  }
  void TearDown() override {
    Engine.reset();
    SetSendDescriptor(STDOUT_FILENO);
    close(Fds[0]);
    close(Fds[1]);
  }
  void Commands(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) Engine->Handle(line);
    Engine->FinishThink();
  }
  TSession& Session() { return Engine->Session(); }
  std::vector<std::string> History() { return Session().Game.Recent(); }
  std::string Output() {
    std::string text;
    char chunk[4096];
    for (ssize_t n; (n = read(Fds[0], chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(n));
    return text;
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }
  static bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    for (const std::string& t : texts)
      if (t == text) return true;
    return false;
  }
  int Fds[2] = {-1, -1};
  std::unique_ptr<TEngine> Engine;
};

TEST_F(EngineLoop, LogsEveryLineReadAndWhatItIgnores) {
  LogCapture log;
  TEngine engine({"", &RandomMove, false, nullptr}, false, false);
  ASSERT_FALSE(log.Texts().empty());
  const std::string banner = log.Texts()[0];  // " ** Orvane <version> yyyy/mm/dd hh:mm:ss <toolchain> x86_64-Linux"
  const std::string name = " ** Orvane " + std::string(OrvaneVersion) + " ";
  EXPECT_TRUE(banner.starts_with(name + "20")) << banner;
  EXPECT_EQ(banner[name.size() + 4], '/') << banner;
  EXPECT_EQ(banner[name.size() + 10], ' ') << banner;
  EXPECT_EQ(banner[30], ':') << banner;
  EXPECT_TRUE(banner.ends_with(" x86_64-Linux")) << banner;
  Commands({"ponderhit", "stop", "isready", "position nonsense"});
  const std::vector<std::string> texts = log.Texts();
  for (const char* text :
       {" -> ponderhit", " ** Unknown command [ponderhit]", " ** Stop: no think is running any more", " -> isready",
        " <- readyok", " ** Position refused (no startpos and no well-formed FEN): no position until the next one"})
    EXPECT_TRUE(Contains(texts, text)) << text;
  EXPECT_EQ(Output(), "readyok\n");
}

TEST_F(EngineLoop, MultiLineTextsAreLoggedLineByLine) {
  Commands({"position startpos"});
  LogCapture log;
  Commands({"board"});
  const std::vector<std::string> texts = log.Texts();
  EXPECT_TRUE(Contains(texts, " <- "));
  EXPECT_TRUE(Contains(texts, " <-   1   R N B Q K B N R # # <-"));
  EXPECT_TRUE(Contains(texts, " <-   * En passant -"));
  EXPECT_FALSE(Contains(texts, " <- \n"));
}

TEST_F(EngineLoop, HistoryHoldsTheMovesPlayedAsReceived) {
  // The last four moves: all that the move choice reads.
  Commands({"position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1"});
  EXPECT_EQ(History(), (TStringArray{"b8c6", "f1c4", "f8c5", "e1g1"}));
  Commands({"position fen bad"});
  EXPECT_TRUE(History().empty());
  LogCapture log;
  Commands({"position startpos moves e2e4 e7e5 e2e4 g1f3"});
  EXPECT_EQ(History(), (TStringArray{"e2e4", "e7e5"}));
  EXPECT_TRUE(Contains(log.Texts(),
                       " ** Move e2e4 after 2 moves cannot be played: it and the rest of the line are dropped"));
  Commands({"position startpos moves e2e4 0000 d2d4"});
  EXPECT_EQ(History(), (TStringArray{"e2e4", "0000", "d2d4"}));
  Commands({"position startpos"});
  EXPECT_TRUE(History().empty());
}

TMove Throws(const TChoiceInput&, TRandom&, TChoiceTrace*) { throw std::runtime_error("no move today"); }

TEST_F(EngineLoop, AFailingChoiceFallsBackToARandomLegalMoveCastlingIncluded) {
  // Castling is the only legal move: the fallback must find it and convert it.
  Commands({"setoption name UCI_Chess960 value true", "position fen k4r2/8/8/8/8/7p/7P/6KR w K - 0 1"});
  Session().Program.ChooseMove = &Throws;
  LogCapture log;
  Commands({"go"});
  EXPECT_EQ(Output(), "bestmove g1h1\n");
  EXPECT_TRUE(Contains(log.Texts(), " ** std::runtime_error: no move today"));
}

// The log of a think is printed from the trace of the choice the program
// made: the board, the root scores, the candidates' terms and the move chosen,
// which is the move answered.
TEST_F(EngineLoop, TheLogShowsTheTraceOfTheChoiceAnswered) {
  Session().Program.ChooseMove = &ChooseMove;
  Commands({"position fen 4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1"});
  LogCapture log;
  Commands({"go"});
  EXPECT_EQ(Output(), "bestmove d1d5\n");
  const std::vector<std::string> texts = log.Texts();
  auto starting = [&](std::string_view prefix) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.starts_with(prefix); });
  };
  EXPECT_TRUE(starting("d1d5 500 ")) << "root scores";
  EXPECT_TRUE(starting("d1d5  - ")) << "candidate terms";
  EXPECT_TRUE(starting("REM Chosen d1d5, the search's score 500")) << "chosen move";
}

TEST_F(EngineLoop, AnErrorAfterTheChoiceStillWritesTheAnswer) {
  Commands({"position fen 7k/8/8/8/8/8/8/K7 w - - 0 1"});
  // A log that fails while the thread reports its time: the thread must
  // still write its answer.
  SetLogSink([](std::string_view text, TLogTag) {
    if (text.starts_with("REM Time elapsed")) throw std::runtime_error("log is full");
  });
  Commands({"go"});
  SetLogSink(nullptr);
  const std::string output = Output();
  EXPECT_TRUE(output == "bestmove a1a2\n" || output == "bestmove a1b1\n" || output == "bestmove a1b2\n") << output;
}

TEST_F(EngineLoop, TheThreadLogsItsTimeAndItsWait) {
  Session().WaitMode = true;
  Commands({"position startpos"});
  LogCapture log;
  const auto start = Clock::now();
  Commands({"go movetime 400"});
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(290));
  const std::vector<TLogEntry> entries = log.Entries();
  bool elapsed = false, waiting = false;
  for (const TLogEntry& entry : entries) {
    if (entry.Text.starts_with("REM Time elapsed 00:00:00:")) elapsed = entry.Tag == TLogTag::Trace;
    if (entry.Text.starts_with("** Waiting for ") && entry.Text.ends_with(" ms")) waiting = entry.Tag == TLogTag::Trace;
  }
  EXPECT_TRUE(elapsed);
  EXPECT_TRUE(waiting);
  log.Clear();
  Commands({"go movetime 100"});
  for (const TLogEntry& entry : log.Entries()) EXPECT_FALSE(entry.Text.starts_with("** Waiting")) << entry.Text;
  Session().WaitMode = false;
}

// The thread made at the first "go" serves the next ones: one answer each,
// in order, and each think reads the state the commands before it left.
TEST_F(EngineLoop, TheKeptThreadAnswersEveryGoOfTheGame) {
  std::string expected;
  for (int i = 0; i < 60; ++i) {
    const bool even = i % 2 == 0;
    Commands({even ? "position fen 7k/8/8/8/8/8/8/K6R w - - 0 1" : "position fen 7k/8/8/8/8/8/8/K6R b - - 0 1", "go"});
    expected += even ? "w" : "b";
  }
  std::string seen;
  for (const std::string& line : Lines(Output())) {
    // White has rook and king moves from a1 and h1, black only king moves from h8.
    ASSERT_TRUE(line.starts_with("bestmove ")) << line;
    seen += line[9] == 'h' && line[10] == '8' ? "b" : "w";
  }
  EXPECT_EQ(seen, expected);
}

// Without threads (a refused stack size stands in for a system without
// them), a think runs on the caller's thread and has answered when Start returns.
TEST_F(EngineLoop, WithoutAThreadTheThinkRunsOnTheCaller) {
  Commands({"position fen 7k/8/8/8/8/8/8/K7 w - - 0 1"});
  LogCapture log;
  TThinker thinker({}, 1);  // below any stack the system accepts
  thinker.Start(MakeThinkRequest(Session(), {}));
  const std::optional<TThinkAnswer> answer = thinker.TakeIfReady();
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->Move == "a1a2" || answer->Move == "a1b1" || answer->Move == "a1b2") << answer->Move;
  bool noted = false;
  for (const std::string& text : log.Texts()) noted = noted || text.starts_with(" ** No thinking thread (");
  EXPECT_TRUE(noted);
}

// The Seed option: a number from 0 to 2147483647 fixes the generator at once
// and at every new game; anything else is logged and changes nothing.
TEST_F(EngineLoop, SeedOptionReseedsAtOnceAndAtEveryNewGame) {
  TRandom& generator = Session().Generator;
  auto draws = [&generator] {
    std::string text;
    for (int i = 0; i < 8; ++i) text += std::to_string(generator.Draw(1000000)) + " ";
    return text;
  };
  generator.Seed(42);
  const std::string from42 = draws();
  generator.Seed(2147483647);
  const std::string fromMax = draws();

  Commands({"setoption name Seed value 42"});
  EXPECT_EQ(Session().Options.Seed, 42u);
  EXPECT_EQ(draws(), from42);
  Commands({"ucinewgame"});
  EXPECT_EQ(draws(), from42);
  Commands({"setoption name seed value 2147483647"});
  EXPECT_EQ(draws(), fromMax);

  LogCapture log;
  // The whole value must be the number: a second word or a fraction makes none.
  for (const char* value : {"2147483648", "99999999999", "4x", "x", "0x10", "77 extra", "77 78", "5.0", "5abc"}) {
    Commands({std::string("setoption name Seed value ") + value});
    EXPECT_EQ(Session().Options.Seed, 2147483647u) << value;
    EXPECT_TRUE(
        Contains(log.Texts(), std::string(" ** Option Seed cannot take ") + value + ": ignored"))
        << value;
  }
  for (const char* value : {"", "-1", " 5"}) {
    SetOption(Session(), "Seed", value, value);
    EXPECT_EQ(Session().Options.Seed, 2147483647u) << value;
  }
  // A value that is no word is no set-option line at all: ignored too.
  Commands({"setoption name Seed value +5"});
  EXPECT_EQ(Session().Options.Seed, 2147483647u);
  Commands({"setoption name Seed value 0007"});
  EXPECT_EQ(Session().Options.Seed, 7u);

  // Back to 0: a new game no longer restarts the draws.
  Commands({"setoption name Seed value 0", "ucinewgame"});
  EXPECT_EQ(Session().Options.Seed, 0u);
  const std::string first = draws();
  Commands({"ucinewgame"});
  EXPECT_NE(draws(), first);
}

TEST_F(EngineLoop, AnErrorInACommandIsLoggedAndChangesNothing) {
  Commands({"position startpos moves e2e4"});
  const TPosition before = Session().Game.Position();
  // A log that fails on the move note of the castling conversion makes the
  // position command raise halfway through its moves.
  SetLogSink([](std::string_view text, TLogTag) {
    if (text.find("-->") != std::string_view::npos) throw std::runtime_error("log is full");
  });
  Commands({"position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1"});
  SetLogSink(nullptr);
  EXPECT_EQ(std::memcmp(&before, &Session().Game.Position(), sizeof before), 0);
  EXPECT_EQ(History(), TStringArray{"e2e4"});
  Commands({"isready"});
  EXPECT_EQ(Output(), "readyok\n");
}

// The lines a running think does not hold up, and those that wait for it
// because they change or show what it reads (or end it).
TEST(HandledWithoutWaiting, OnlyLinesThatTouchNothingTheThinkReads) {
  TSession session({"", &RandomMove, false, nullptr}, false, false);
  for (const char* line : {"isready", "uci", "ucinewgame", "debug on", "debug", "ponderhit", "register later", "",
                           "xyzzy", "Board", "GO", "POSITION STARTPOS", "stopx", "setoption name Hash", "isready x"})
    EXPECT_TRUE(HandledWithoutWaiting(session, line)) << line;
  for (const char* line :
       {"stop", "quit", "board", "go", "go movetime 5", "gothic", "position", "positionfen x", "position startpos",
        "setoption name UCI_Variant value gothic", "debug setoption name UCI_Gothic value true"})
    EXPECT_FALSE(HandledWithoutWaiting(session, line)) << line;
  // With a fixed seed a new game reseeds the generator the think draws from.
  session.Options.Seed = 5;
  EXPECT_FALSE(HandledWithoutWaiting(session, "ucinewgame"));
}

}  // namespace
