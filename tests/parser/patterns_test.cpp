#include "parser/patterns.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>


namespace {

constexpr std::int32_t Unset = -7;  // a value no recogniser writes
constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();
const std::string StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

using Moves = TStringArray;

TEST(ClampedNumber, ConvertsAndClampsToThe32BitRange) {
  EXPECT_EQ(ClampedNumber("0"), 0);
  EXPECT_EQ(ClampedNumber("007"), 7);
  EXPECT_EQ(ClampedNumber("2147483647"), Max32);
  EXPECT_EQ(ClampedNumber("2147483648"), Max32);
  EXPECT_EQ(ClampedNumber("99999999999999999999999999999"), Max32);
}

struct TMovesCase {
  const char* Text;
  Moves Expected;
};

TEST(CollectMoves, FindsEveryMoveLeftToRight) {
  const TMovesCase cases[] = {
      {"", {}},
      {"e2e4 e7e5", {"e2e4", "e7e5"}},
      {"a1b2d3d4", {"a1b2", "d3d4"}},                   // run together
      // Greedy: the c of the second square is taken as a chancellor promotion.
      {"a1b2c3d4", {"a1b2c"}},
      {"e7e8Q", {"e7e8"}},                              // capital letter is not a promotion
      {"e7e8q b7b8a c2c1c d7d8k", {"e7e8q", "b7b8a", "c2c1c", "d7d8"}},
      {"words a2a4 between h7h5 them", {"a2a4", "h7h5"}},
      {"j9a0", {"j9a0"}},                               // shape only, not sense
      {"k1k2 E2E4 e2-e4", {}},
      {"e2e4qq", {"e2e4q"}},
  };
  for (const TMovesCase& c : cases) EXPECT_EQ(CollectMoves(c.Text), c.Expected) << c.Text;
}

struct TStartPosCase {
  const char* Line;
  bool Accepted;
  Moves Expected;
};

TEST(ParseStartPos, NeedsTheLineStartAndTakesMovesFromTheWholeLine) {
  const TStartPosCase cases[] = {
      {"position startpos", true, {}},
      {"position startpos moves e2e4 e7e5", true, {"e2e4", "e7e5"}},
      {"position startpos e2e4 e7e5", true, {"e2e4", "e7e5"}},
      {"position startposxyz moves g1f3", true, {"g1f3"}},
      {" position startpos moves e2e4", false, {"e2e4"}},
      {"Position startpos", false, {}},
      {"position fen " "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves e2e4", false, {"e2e4"}},
  };
  for (const TStartPosCase& c : cases) {
    Moves moves{"stale"};
    EXPECT_EQ(ParseStartPos(c.Line, moves), c.Accepted) << c.Line;
    EXPECT_EQ(moves, c.Expected) << c.Line;
  }
}

struct TFenCase {
  std::string Line;
  bool Accepted;
  std::string Fen;
  Moves Expected;  // when not accepted: the moves stay as they were
};

TEST(ParseFenPos, ExtractsSixFieldsAndTheMovesAfterThem) {
  const std::string capa = "rnabqkbcnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNABQKBCNR w KQkq - 0 1";
  const std::string shredder = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1";
  const TFenCase cases[] = {
      {"position fen " + StartFen, true, StartFen, {}},
      {"position fen " + StartFen + " moves e2e4 e7e5", true, StartFen, {"e2e4", "e7e5"}},
      {"position fen " + capa + " moves f1i1", true, capa, {"f1i1"}},
      {"position fen " + shredder, true, shredder, {}},
      {"position fen 8/8/8/8/8/8/8/8 b - e3 12 34", true, "8/8/8/8/8/8/8/8 b - e3 12 34", {}},
      {"xx position fen " + StartFen, true, StartFen, {}},  // searched, not anchored
      {"position fen " + StartFen + " extra moves e2e4", true, StartFen, {}},
      {"position fen " + StartFen + "  moves e2e4", true, StartFen, {}},
      {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0", false, "", {"stale"}},
      {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w  KQkq - 0 1", false, "", {"stale"}},
      {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", false, "", {"stale"}},
      {"position startpos moves e2e4", false, "", {"stale"}},
  };
  for (const TFenCase& c : cases) {
    std::string fen = "stale";
    Moves moves{"stale"};
    EXPECT_EQ(ParseFenPos(c.Line, fen, moves), c.Accepted) << c.Line;
    EXPECT_EQ(fen, c.Fen) << c.Line;
    EXPECT_EQ(moves, c.Expected) << c.Line;
  }
}

TEST(ParseFenPos, TakesTheLastSixFieldsThatFitWhenTheCountersRunOn) {
  // Greedy digits: "0 1 2" reads as the counters 0 1 followed by text.
  std::string fen;
  Moves moves;
  EXPECT_TRUE(ParseFenPos("position fen " + StartFen + " 2 moves e2e4", fen, moves));
  EXPECT_EQ(fen, StartFen);
  EXPECT_TRUE(moves.empty());
}

struct TSetOptionCase {
  const char* Line;
  bool Accepted;
  const char* Name;
  const char* Value;
};

TEST(ParseSetOption, NameRunsToTheLastValueAndValueIsOneWord) {
  const TSetOptionCase cases[] = {
      {"setoption name UCI_Chess960 value true", true, "UCI_Chess960", "true"},
      {"setoption name UCI_Variant value gothic", true, "UCI_Variant", "gothic"},
      {"setoption name Style value very aggressive", true, "Style", "very"},
      {"setoption name A value B value C", true, "A value B", "C"},
      {"setoption name Multi Word Name value x_1", true, "Multi Word Name", "x_1"},
      {"setoption name UCI_Chess960 value -true", false, "", ""},
      {"setoption name UCI_Chess960", false, "", ""},
      {"setoption name Clear Hash", false, "", ""},
      {"SetOption name UCI_Chess960 value true", false, "", ""},
      {"please setoption name X value y", true, "X", "y"},
  };
  for (const TSetOptionCase& c : cases) {
    std::string name = "stale";
    std::string value = "stale";
    EXPECT_EQ(ParseSetOption(c.Line, name, value), c.Accepted) << c.Line;
    EXPECT_EQ(name, c.Name) << c.Line;
    EXPECT_EQ(value, c.Value) << c.Line;
  }
}

// What each go recogniser makes of a line; Unset where it writes nothing.
struct TGoCase {
  const char* Line;
  std::int32_t MoveTime;                      // ParseGoMoveTime
  std::int32_t TimesW, TimesB;                // ParseGoTimes
  std::int32_t ToGoW, ToGoB, ToGo;            // ParseGoMovesToGo
  std::int32_t IncW, IncB, IncWInc, IncBInc;  // ParseGoIncrements
};

TEST(GoRecognisers, ReadTimesByTheirColourLetters) {
  constexpr std::int32_t U = Unset;
  const TGoCase cases[] = {
      {"go movetime 500", 500, U, U, U, U, U, U, U, U, U},
      {"go wtime 60000 btime 30000", U, 60000, 30000, U, U, U, U, U, U, U},
      {"go btime 30000 wtime 60000", U, 60000, 30000, U, U, U, U, U, U, U},
      // Only the first letter of each pair decides.
      {"go wtime 1 wtime 2", U, 1, 2, U, U, U, U, U, U, U},
      {"go btime 1 btime 2", U, 2, 1, U, U, U, U, U, U, U},
      {"go wtime 60000 btime 30000 movestogo 20", U, 60000, 30000, 60000, 30000, 20, U, U, U, U},
      {"go wtime 60000 btime 30000 winc 1000 binc 2000", U, 60000, 30000, U, U, U, 60000, 30000, 1000, 2000},
      {"go wtime 60000 btime 30000 binc 2000 winc 1000", U, 60000, 30000, U, U, U, 60000, 30000, 1000, 2000},
      {"go btime 30000 wtime 60000 binc 2000 winc 1000", U, 60000, 30000, U, U, U, 60000, 30000, 1000, 2000},
      // Increments then moves to go: increments win; the other way round, moves to go.
      {"go wtime 9 btime 8 winc 7 binc 6 movestogo 5", U, 9, 8, U, U, U, 9, 8, 7, 6},
      {"go wtime 9 btime 8 movestogo 5 winc 7 binc 6", U, 9, 8, 9, 8, 5, U, U, U, U},
      {"go infinite", U, U, U, U, U, U, U, U, U, U},
      {"go", U, U, U, U, U, U, U, U, U, U},
      {"go ponder wtime 1000 btime 1000", U, U, U, U, U, U, U, U, U, U},
      {"go wtime -5 btime 1000", U, U, U, U, U, U, U, U, U, U},
      {"Go movetime 500", U, U, U, U, U, U, U, U, U, U},
      {"go movetime 99999999999", Max32, U, U, U, U, U, U, U, U, U},
      {"go wtime 99999999999 btime 3", U, Max32, 3, U, U, U, U, U, U, U},
      {"go depth 5 movetime 200", U, U, U, U, U, U, U, U, U, U},
      {"xgo movetime 200", 200, U, U, U, U, U, U, U, U, U},
  };
  for (const TGoCase& c : cases) {
    std::int32_t moveTime = Unset, w = Unset, b = Unset, toGo = Unset, winc = Unset, binc = Unset;
    EXPECT_EQ(ParseGoMoveTime(c.Line, moveTime), c.MoveTime != Unset) << c.Line;
    EXPECT_EQ(moveTime, c.MoveTime) << c.Line;
    EXPECT_EQ(ParseGoTimes(c.Line, w, b), c.TimesW != Unset) << c.Line;
    EXPECT_EQ(w, c.TimesW) << c.Line;
    EXPECT_EQ(b, c.TimesB) << c.Line;
    w = b = Unset;
    EXPECT_EQ(ParseGoMovesToGo(c.Line, w, b, toGo), c.ToGo != Unset) << c.Line;
    EXPECT_EQ(w, c.ToGoW) << c.Line;
    EXPECT_EQ(b, c.ToGoB) << c.Line;
    EXPECT_EQ(toGo, c.ToGo) << c.Line;
    w = b = Unset;
    EXPECT_EQ(ParseGoIncrements(c.Line, w, b, winc, binc), c.IncWInc != Unset) << c.Line;
    EXPECT_EQ(w, c.IncW) << c.Line;
    EXPECT_EQ(b, c.IncB) << c.Line;
    EXPECT_EQ(winc, c.IncWInc) << c.Line;
    EXPECT_EQ(binc, c.IncBInc) << c.Line;
  }
}

TEST(Patterns, AMegabyteLineEndsQuickly) {
  // Built to make the set-option pattern backtrack from every "setoption name ".
  std::string line;
  while (line.size() < (1u << 20)) line += "setoption name x value -";
  const auto start = std::chrono::steady_clock::now();
  std::string name, value;
  EXPECT_FALSE(ParseSetOption(line, name, value));
  const std::string word(1u << 20, 'w');
  EXPECT_TRUE(ParseSetOption(line + " setoption name X value " + word, name, value));
  EXPECT_EQ(value, word);
  Moves moves;
  EXPECT_TRUE(ParseStartPos("position startpos moves " + std::string(1u << 20, 'e') + " e2e4", moves));
  EXPECT_EQ(moves, Moves{"e2e4"});
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 30.0);  // a hang guard, not a speed test
}

}  // namespace
