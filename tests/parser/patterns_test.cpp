/*
 * Tests the text-protocol recognisers: number clamping, splitting a move list into words, both
 * position forms, setoption, go and blank folding. Table cases start their outputs at "stale" or
 * Unset, so each case shows whether a recogniser wrote an output, cleared it or left it alone.
 * Words() turns a moves view into a list, so move results are compared as lists of words. The last
 * test feeds megabyte lines, so a pattern that backtracks badly shows up as a hang rather than a
 * wrong answer.
 */
#include "parser/patterns.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>
#include <string_view>

#include "chess/variants.h"

namespace {

constexpr std::int32_t Unset = -7;  // a value no recogniser writes
// The ceiling every over-long number is clamped to.
constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();
// Held as std::string so cases can build lines with +.
const std::string StartFen(OrthodoxStartFEN);

using Moves = TStringArray;

// Leading zeros still read as decimal ("007" gives 7), and any value past 2147483647 gives Max32
// instead of overflowing, even at 29 digits.
TEST(ClampedNumber, ConvertsAndClampsToThe32BitRange) {
  EXPECT_EQ(ClampedNumber("0"), 0);
  EXPECT_EQ(ClampedNumber("007"), 7);
  EXPECT_EQ(ClampedNumber("2147483647"), Max32);
  EXPECT_EQ(ClampedNumber("2147483648"), Max32);
  EXPECT_EQ(ClampedNumber("99999999999999999999999999999"), Max32);
}

// The words of a move list, as the position handler takes them.
Moves Words(std::string_view list) {
  Moves words;
  // Each call has to consume a word from list, or this loop would not end; it stops when
  // NextMoveWord returns false.
  for (std::string_view word; NextMoveWord(list, word);) words.emplace_back(word);
  return words;
}

// Words are split on blanks only: no move syntax is checked here.
TEST(NextMoveWord, TakesTheWordsInOrderWhateverTheyHold) {
  EXPECT_EQ(Words(""), Moves{});
  EXPECT_EQ(Words("e2e4 e7e5"), (Moves{"e2e4", "e7e5"}));
  // Words that are no moves are handed over too: the handler ends the list there.
  EXPECT_EQ(Words("e2e4 O-O junk e2-e4 a1b2c3d4"), (Moves{"e2e4", "O-O", "junk", "e2-e4", "a1b2c3d4"}));
  // Blanks before and after give no empty words.
  EXPECT_EQ(Words(" e7e8Q "), Moves{"e7e8Q"});
}

struct TStartPosCase {
  std::string Line;
  bool Accepted;
  Moves Expected;
};

// The line must begin with "position startpos", in that case. The rest of a glued word is skipped
// ("startposxyz"), and a following "moves" word is dropped only when it stands alone: "movesx" and
// a "moves" after "junk" are kept as words.
TEST(ParseStartPos, NeedsTheLineStartAndTakesTheWordsAfterIt) {
  const TStartPosCase cases[] = {
      {"position startpos", true, {}},
      {"position startpos moves", true, {}},
      {"position startpos moves e2e4 e7e5", true, {"e2e4", "e7e5"}},
      {"position startpos e2e4 e7e5", true, {"e2e4", "e7e5"}},
      {"position startposxyz moves g1f3", true, {"g1f3"}},
      {"position startpos junk moves e2e4", true, {"junk", "moves", "e2e4"}},
      {"position startpos movesx e2e4", true, {"movesx", "e2e4"}},
      {"Position startpos", false, {}},
  };
  for (const TStartPosCase& c : cases) {
    // Starts as "stale" so the rejected "Position" case shows that a refused line leaves the view
    // empty rather than untouched.
    std::string_view moves = "stale";
    EXPECT_EQ(ParseStartPos(c.Line, moves), c.Accepted) << c.Line;
    EXPECT_EQ(Words(moves), c.Expected) << c.Line;
  }
  std::string_view moves;
  // One leading blank is enough to refuse the line: the match is tied to the first byte.
  EXPECT_FALSE(ParseStartPos(" position startpos moves e2e4", moves));
  // The fen form belongs to ParseFenPos and is refused here.
  EXPECT_FALSE(ParseStartPos("position fen " + StartFen + " moves e2e4", moves));
}

struct TFenCase {
  std::string Line;
  bool Accepted;
  std::string Fen;
  // Unlike ParseStartPos, a refused line leaves moves as they were, while fen is set to "".
  Moves Expected;  // when not accepted: the moves stay as they were
};

// The FEN must be six single-blank fields with the side as w or b. Castling letters such as HAha
// and 10-file boards are accepted. After six full fields, text not starting " moves " is ignored,
// and so are the moves after it. Without counters, the FEN has to end or be followed by counters
// or " moves": " movesx" is refused.
TEST(ParseFenPos, ExtractsSixFieldsAndTheMovesAfterThem) {
  const std::string noCounters = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
  const std::string capa(CapablancaStartFEN);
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
      // Counters left out are 0 and 1, but only where the FEN ends.
      {"position fen " + noCounters, true, noCounters + " 0 1", {}},
      {"position fen " + noCounters + " 7", true, noCounters + " 7 1", {}},
      {"position fen " + noCounters + " moves e2e4", true, noCounters + " 0 1", {"e2e4"}},
      {"position fen " + noCounters + " 7 moves e2e4", true, noCounters + " 7 1", {"e2e4"}},
      {"position fen " + noCounters + " -3 1", false, "", {"stale"}},
      {"position fen " + noCounters + " 0 -1", false, "", {"stale"}},
      {"position fen " + noCounters + " x 1", false, "", {"stale"}},
      {"position fen " + noCounters + " movesx", false, "", {"stale"}},
      {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", false, "", {"stale"}},
      {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w  KQkq - 0 1", false, "", {"stale"}},
      {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", false, "", {"stale"}},
      {"position startpos moves e2e4", false, "", {"stale"}},
  };
  for (const TFenCase& c : cases) {
    // Both start stale so a refusal shows fen cleared to "" and moves kept as "stale".
    std::string fen = "stale";
    std::string_view moves = "stale";
    EXPECT_EQ(ParseFenPos(c.Line, fen, moves), c.Accepted) << c.Line;
    EXPECT_EQ(fen, c.Fen) << c.Line;
    EXPECT_EQ(Words(moves), c.Expected) << c.Line;
  }
}

TEST(ParseFenPos, TakesTheLastSixFieldsThatFitWhenTheCountersRunOn) {
  // Greedy digits: "0 1 2" reads as the counters 0 1 followed by text.
  std::string fen;
  std::string_view moves;
  // StartFen already ends in "0 1", so " 2" is left over as text; because that text does not begin
  // with " moves", no moves are taken.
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

// Cases show a name that runs to the last " value " followed by a word, and a value of letters,
// digits and underscores only ("-true" is refused). Text after the value is dropped. The match is
// case-sensitive but may start anywhere in the line.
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
    // Both start stale so each refused case shows name and value cleared to "".
    std::string value = "stale";
    EXPECT_EQ(ParseSetOption(c.Line, name, value), c.Accepted) << c.Line;
    EXPECT_EQ(name, c.Name) << c.Line;
    EXPECT_EQ(value, c.Value) << c.Line;
  }
}

// The clock fields of a go line; Unset where the line gives none.
struct TGoCase {
  const char* Line;
  std::int32_t WhiteTime, BlackTime, WhiteIncrement, BlackIncrement, MovesToGo, MoveTime;
};

// ParseGo returns optionals, mapped to Unset for comparison. A keyword counts only as a whole,
// case-exact word followed by a number. Negative times and increments clamp to 0, a negative
// movestogo is dropped, and "--5" or "-5x" count as no number. "gothic" sets no field.
TEST(ParseGo, ReadsEachKeywordWhereverItStands) {
  constexpr std::int32_t U = Unset;
  const TGoCase cases[] = {
      {"go", U, U, U, U, U, U},
      {"go infinite", U, U, U, U, U, U},
      {"go movetime 500", U, U, U, U, U, 500},
      {"go wtime 60000 btime 30000", 60000, 30000, U, U, U, U},
      {"go btime 30000 wtime 60000", 60000, 30000, U, U, U, U},
      {"go wtime 60000 btime 30000 winc 1000 binc 2000 movestogo 20", 60000, 30000, 1000, 2000, 20, U},
      // Any order, with other tokens before, between and after.
      {"go movestogo 1 wtime 500 btime 500", 500, 500, U, U, 1, U},
      {"go ponder wtime 300 btime 300", 300, 300, U, U, U, U},
      {"go winc 0 wtime 300 btime 300", 300, 300, 0, U, U, U},
      {"go depth 5 movetime 300", U, U, U, U, U, 300},
      {"go binc 7 searchmoves e2e4 d2d4 btime 9 wtime 8 nodes 5", 8, 9, U, 7, U, U},
      // The first of a repeated keyword counts.
      {"go wtime 1 wtime 2", 1, U, U, U, U, U},
      // A time that has run out counts as 0; moves to go take no sign.
      {"go wtime -5 btime 1000", 0, 1000, U, U, U, U},
      {"go btime -100 wtime -99999999999 binc -1 winc -0 movetime -7", 0, 0, 0, 0, U, 0},
      {"go movestogo -3 wtime 500 btime 500", 500, 500, U, U, U, U},
      {"go wtime - btime --5 movetime -5x", U, U, U, U, U, U},
      // A keyword needs a number right after it.
      {"go wtime btime 5", U, 5, U, U, U, U},
      {"go wtime 5x btime 5", U, 5, U, U, U, U},
      {"go movetime", U, U, U, U, U, U},
      {"go Movetime 500 wtimes 5 xwtime 5", U, U, U, U, U, U},
      {"go movetime 007", U, U, U, U, U, 7},
      {"go movetime 99999999999 wtime 2147483648", Max32, U, U, U, U, Max32},
      {"gothic", U, U, U, U, U, U},
  };
  for (const TGoCase& c : cases) {
    const TGoParams go = ParseGo(c.Line);
    // value_or(Unset) lets an absent field be compared with the Unset in the table.
    EXPECT_EQ(go.WhiteTime.value_or(Unset), c.WhiteTime) << c.Line;
    EXPECT_EQ(go.BlackTime.value_or(Unset), c.BlackTime) << c.Line;
    EXPECT_EQ(go.WhiteIncrement.value_or(Unset), c.WhiteIncrement) << c.Line;
    EXPECT_EQ(go.BlackIncrement.value_or(Unset), c.BlackIncrement) << c.Line;
    EXPECT_EQ(go.MovesToGo.value_or(Unset), c.MovesToGo) << c.Line;
    EXPECT_EQ(go.MoveTime.value_or(Unset), c.MoveTime) << c.Line;
  }
}

// Only spaces and tabs are folded: leading and trailing runs go, and inner runs become one space.
TEST(FoldBlanks, TrimsAndFoldsRunsOfBlanksAndTabs) {
  const struct {
    const char* Line;
    const char* Folded;
  } cases[] = {
      {"isready", "isready"},
      {" go", "go"},
      {"\tgo", "go"},
      {"isready ", "isready"},
      {" \t quit \t ", "quit"},
      {"position  startpos \t moves  e2e4\te7e5", "position startpos moves e2e4 e7e5"},
      {"setoption  name\tUCI_Variant   value  gothic", "setoption name UCI_Variant value gothic"},
      {"", ""},
      {" \t \t", ""},
      // Only blanks and tabs: other bytes stay as they are.
      {"is\vready\r", "is\vready\r"},
  };
  for (const auto& c : cases) EXPECT_EQ(FoldBlanks(c.Line), c.Folded) << c.Line;
  // The view has an explicit length so the NULs are part of the input. They are kept as bytes, and
  // the two blanks between them fold to one, so 6 bytes become 5.
  EXPECT_EQ(FoldBlanks(std::string_view("a\0  \0b", 6)), std::string("a\0 \0b", 5));
}

TEST(Patterns, AMegabyteLineEndsQuickly) {
  // Built to make the set-option pattern backtrack from every "setoption name ".
  std::string line;
  while (line.size() < (1u << 20)) line += "setoption name x value -";
  const auto start = std::chrono::steady_clock::now();
  std::string name, value;
  EXPECT_FALSE(ParseSetOption(line, name, value));
  const std::string word(1u << 20, 'w');
  // A valid setoption after the megabyte of bait must still be found, with its whole 1 MiB word as
  // value.
  EXPECT_TRUE(ParseSetOption(line + " setoption name X value " + word, name, value));
  EXPECT_EQ(value, word);
  std::string_view moves;
  // A 1 MiB move word is taken whole, so words have no length limit.
  const std::string positionLine = "position startpos moves " + std::string(1u << 20, 'e') + " e2e4";
  EXPECT_TRUE(ParseStartPos(positionLine, moves));
  EXPECT_EQ(Words(moves), (Moves{std::string(1u << 20, 'e'), "e2e4"}));
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 30.0);  // a hang guard, not a speed test
}

}  // namespace
