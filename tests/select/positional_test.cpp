/*
 * Checks positional move scoring against hand-worked numbers. PositionalTerms yields ten integer
 * terms for one move, drawn from the move, the board after it and a history of move strings, and
 * Sum folds them into one value. PawnScore and ActivityScore are checked on their own as
 * whole-board scores for the side to move. EvaluationLine turns a move and its terms into one text
 * line. Each test builds its boards from FEN text and shares no state with the others.
 */
#include "select/positional.h"

#include <gtest/gtest.h>

#include "select/select_support.h"
#include "support/log_capture.h"

namespace {

using TTerms = std::array<std::int32_t, 10>;

// Terms 0, 1, 8 and 9 are subtracted and the rest added, so for g1f3 the sum is -4 - 1 + 6 + 33 =
// 34. e2e4 ties it as -2 + 6 + 30.
TEST(PositionalScore, TermsOfOpeningMovesFromTheStartPosition) {
  struct TCase {
    const char* Move;
    TTerms Terms;
    std::int32_t Sum;
  };
  const TCase cases[] = {
      {"g1f3", {4, 1, 0, 0, 0, 0, 6, 33, 0, 0}, 34},
      {"e2e4", {2, 0, 0, 0, 0, 0, 6, 30, 0, 0}, 34},
      {"d2d4", {2, 0, 0, 0, 0, 0, 5, 26, 0, 0}, 29},
      {"a2a3", {2, 3, 0, 0, 0, 0, 8, 14, 0, 0}, 17},
  };
  // At full move 1, term 0 is twice the moving piece's kind: 4 for the knight and 2 for each pawn.
  const TPosition pos = Fen(StartFen);
  for (const TCase& c : cases) {
    const TMove move = FindMove(pos, c.Move);
    const TPositionalTerms terms = PositionalTerms(pos, move, {});
    EXPECT_EQ(terms.Term, c.Terms) << c.Move;
    EXPECT_EQ(terms.Sum(), c.Sum) << c.Move;
  }
}

// The FEN's full-move number 3 forces term 0 to zero, so only the history terms vary across the
// cases.
TEST(PositionalScore, HistoryPenalties) {
  const TPosition pos = Fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 4 3");
  const TMove g1f3 = FindMove(pos, "g1f3");
  struct TCase {
    TStringArray History;
    std::int32_t Repeat, Return;
  };
  // Term 8 matches the entry four plies back. Term 9 matches the entry two plies back with its
  // halves swapped, so "f3g1" gives "g1f3". Entries beyond what the history holds never match.
  const TCase cases[] = {
      {{"g1f3", "g8f6", "f3g1", "f6g8"}, 1, 1},
      {{"b1c3", "g8f6", "f3g1", "f6g8"}, 0, 1},
      {{"g1f3", "g8f6", "c3b1", "f6g8"}, 1, 0},
      {{"f3g1", "f6g8"}, 0, 1},
      {{"e2e4", "f3g1", "f6g8"}, 0, 1},
      {{"f6g8"}, 0, 0},
      {{}, 0, 0},
      // The formed text has four characters, so it never equals a promotion.
      {{"f3g1q", "f6g8"}, 0, 1},
      // Entries are compared exactly, case included.
      {{"G1F3", "g8f6", "F3G1", "f6g8"}, 0, 0},
  };
  // The history is passed by value per case, so no case depends on an earlier one.
  for (const TCase& c : cases) {
    const TPositionalTerms terms = PositionalTerms(pos, g1f3, c.History);
    EXPECT_EQ(terms.Term[8], c.Repeat) << ::testing::PrintToString(c.History);
    EXPECT_EQ(terms.Term[9], c.Return) << ::testing::PrintToString(c.History);
    EXPECT_EQ(terms.Term[0], 0) << "full move 3";
  }
}

TEST(PositionalScore, MoveTerms) {
  struct TCase {
    const char* Fen;
    const char* Move;
    int Index;  // term index 0..9
    std::int32_t Value;
    const char* Why;
  };
  // Negative full-move numbers follow C++ remainder rules, which keep the sign. For example (-3 -
  // 1) % 4 is 0, while (0 - 1) % 4 is -1 and falls to the default of kind. Castling is written
  // king to rook, as e1h1.
  const TCase cases[] = {
      // TurnKindPenalty by full-move number, with a knight (kind 2).
      {"4k3/8/8/8/8/8/8/4K1N1 w - - 0 1", "g1f3", 0, 4, "move 1: 2 * kind"},
      {"4k3/8/8/8/8/8/8/4K1N1 w - - 0 2", "g1f3", 0, 2, "move 2: kind"},
      {"4k3/8/8/8/8/8/8/4K1N1 w - - 0 3", "g1f3", 0, 0, "move 3: 0"},
      {"4k3/8/8/8/8/8/8/4K1N1 w - - 0 4", "g1f3", 0, -2, "move 4: -kind"},
      {"4k3/8/8/8/8/8/8/4K1N1 w - - 0 5", "g1f3", 0, 4, "move 5: 2 * kind"},
      {"4k3/8/8/8/8/8/8/4K1N1 w - - 0 0", "g1f3", 0, 2, "move 0: r = -1 gives kind"},
      {"4k3/8/8/8/8/8/8/4K1N1 w - - 0 -2", "g1f3", 0, 2, "move -2: r = -3 gives kind"},
      {"4k3/8/8/8/8/8/8/4K1N1 w - - 0 -3", "g1f3", 0, 4, "move -3: r = 0 gives 2 * kind"},
      // CentreDistance on 8 and 10 files.
      {"4k3/8/8/8/8/8/8/4K1N1 w - - 0 1", "g1h3", 1, 3, "h on 8 files"},
      {"4k3/8/8/8/8/8/8/4K1N1 w - - 0 1", "g1e2", 1, 0, "e on 8 files"},
      {"4k5/10/10/10/10/10/10/4K1N3 w - - 0 1", "g1f3", 1, 0, "f on 10 files"},
      {"4k5/10/10/10/10/10/10/4K1N3 w - - 0 1", "g1h3", 1, 2, "h on 10 files"},
      {"4k5/10/10/10/10/10/10/4K1N3 w - - 0 1", "g1e2", 1, 0, "e on 10 files"},
      {"4k5/10/10/10/10/10/10/N3K5 w - - 0 1", "a1b3", 1, 3, "b on 10 files"},
      // Castling: bonus 10, the king's kind, the rook's file.
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1h1", 2, 10, "castling bonus"},
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1h1", 0, 16, "castling: king kind 8"},
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1h1", 1, 3, "castling: rook file h"},
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1f1", 2, 0, "a king step is no castling"},
      // En passant and ordinary pawn captures.
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 3, 10, "en passant"},
      {"4k3/8/3p4/4P3/8/8/8/4K3 w - - 0 1", "e5d6", 3, 0, "ordinary capture"},
      // Passed pawns, judged on the cell before the move.
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "e2e4", 4, 15, "passed to the fourth rank"},
      {"k7/4P3/8/8/8/8/8/K7 w - - 0 1", "e7e8q", 4, 35, "promotion"},
      {"4k3/8/8/8/8/8/4p3/K7 b - - 0 1", "e2e1n", 4, 35, "black promotion"},
      {"4k3/8/8/8/4p3/8/8/K7 b - - 0 1", "e4e3", 4, 25, "black: 5 * (7 - rank)"},
      {"4k3/3p4/8/8/8/8/4P3/4K3 w - - 0 1", "e2e4", 4, 0, "a pawn on the next file ahead"},
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "e1d1", 4, 0, "only pawns earn it"},
      {"4k3/8/8/8/8/5p2/4P3/4K3 w - - 0 1", "e2f3", 4, 0, "takes the pawn that stops it"},
      {"4k3/2p5/8/8/8/3n4/4P3/4K3 w - - 0 1", "e2d3", 4, 10, "captures next to a pawn's file"},
      // CheckBonus.
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", 5, 1, "rook check"},
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a7", 5, 0, "no check"},
  };
  // Each case checks a single term by index, so the other nine terms are left unconstrained.
  for (const TCase& c : cases) {
    const TPosition pos = Fen(c.Fen);
    EXPECT_EQ(PositionalTerms(pos, FindMove(pos, c.Move), {}).Term[c.Index], c.Value)
        << c.Fen << " " << c.Move << ": " << c.Why;
  }
}

TEST(PawnScore, CountsEachPawnFeature) {
  struct TCase {
    const char* Fen;
    std::int32_t Score;
    const char* Why;
  };
  // Each pawn earns a point for its cell colour, with the parity flipped for black, and one for an
  // own king on a cell behind it. It earns one more for an own pawn protecting it, and one beyond
  // that only if a non-pawn enemy piece stands on one of its capture cells.
  const TCase cases[] = {
      {"4k3/8/8/8/8/8/P7/4K3 w - - 0 1", 0, "a2 is an even cell"},
      {"4k3/8/8/8/8/P7/8/4K3 w - - 0 1", 1, "a3 is an odd cell"},
      {"4k3/p7/8/8/8/8/8/4K3 b - - 0 1", 0, "black a7 on an odd cell"},
      {"4k3/1p6/8/8/8/8/8/4K3 b - - 0 1", 1, "black b7 on an even cell"},
      {"4k3/8/8/8/8/8/1P6/K7 w - - 0 1", 1 + 1, "b2 odd, king diagonally behind"},
      {"4k3/8/8/8/8/8/1P6/2K5 w - - 0 1", 1 + 1, "king on c1, the other cell behind"},
      {"4k3/8/8/8/8/1P6/P7/4K3 w - - 0 1", 1, "b3 protected by a2, both on even cells"},
      {"4k3/8/8/8/2n5/1P6/P7/4K3 w - - 0 1", 1 + 1, "and an enemy piece on a capture cell"},
      {"4k3/8/8/8/p7/1P6/P7/4K3 w - - 0 1", 1, "an enemy pawn on the capture cell does not count"},
      {"4k3/8/8/8/8/8/4P3/4K3 b - - 0 1", 0, "only the side to move"},
  };
  // Each case prints its reason on failure, so a miscount names the feature that broke.
  for (const TCase& c : cases) EXPECT_EQ(PawnScore(Fen(c.Fen)), c.Score) << c.Fen << ": " << c.Why;
  // Enemy knights one jump from a cell the pawn attacks: from d5 and f5 the
  // knight on e3 reaches d5? e3 is one jump from d5 (-1, +2) and from f5.
  // Each offset counts once even when both cells see a knight.
  EXPECT_EQ(PawnScore(Fen("4k3/8/8/8/8/4n3/8/4K3 w - - 0 1")), 0);
}

TEST(ActivityScore, KnightsAndDiagonals) {
  struct TCase {
    const char* Fen;
    std::int32_t Score;
    const char* Why;
  };
  // A line scores 1 per reachable cell, plus the target's kind when the target is undefended or
  // outranks the mover. For the knight on d4 that is 1 + 2. Own pieces and enemy kings end a line.
  const TCase cases[] = {
      {"k7/8/8/8/8/8/8/R3K3 w - - 0 1", 0, "rooks and kings add nothing"},
      // Bishop a1 alone: 7 empty cells on the long diagonal.
      {"k7/8/8/8/8/8/8/B3K3 w - - 0 1", 7, "a bishop's empty line"},
      // The line runs past an undefended enemy knight (1 + 2) and on to g7;
      // the king on h8 ends it.
      {"7k/8/8/8/3n4/8/8/B3K3 w - - 0 1", 5 + 1 + 2, "past an undefended knight"},
      // An enemy king ends the line and gains nothing.
      {"8/8/8/8/3k4/8/8/B3K3 w - - 0 1", 2, "the enemy king ends the line"},
  };
  for (const TCase& c : cases) EXPECT_EQ(ActivityScore(Fen(c.Fen)), c.Score) << c.Fen << ": " << c.Why;
}

// The move column is padded to five characters, so four-letter moves gain a second space before
// the first sign.
TEST(PositionalScore, EvaluationLineFormat) {
  const TPosition pos = Fen(StartFen);
  const TMove move = FindMove(pos, "g1f3");
  EXPECT_EQ(EvaluationLine(move, PositionalTerms(pos, move, {})),
            "g1f3  - 04 - 01 + 00 + 00 + 00 + 00 + 06 + 33 - 00 - 00 = 34");

  // Terms are set by hand here. Values of three digits print in full, and negative ones print as
  // "-05" after the fixed sign.
  TPositionalTerms terms;
  terms.Term = {-5, 3, 10, 0, 35, 1, 123, 7, 1, 1};
  // The encoded move renders as e7e8q. The sum is 5 - 3 + 10 + 35 + 1 + 123 + 7 - 1 - 1 = 176.
  EXPECT_EQ(EvaluationLine(EncodeMove(CellOf(4, 6), CellOf(4, 7), 7), terms),
            "e7e8q - -05 - 03 + 10 + 00 + 35 + 01 + 123 + 07 - 01 - 01 = 176");
  terms.Term = {16, 4, 0, 0, 0, 0, 0, 0, 1, 1};
  // Every subtracted term is nonzero here, so the total goes negative: -16 - 4 - 1 - 1 = -22.
  EXPECT_EQ(EvaluationLine(EncodeMove(CellOf(0, 0), CellOf(0, 1), 0), terms),
            "a1a2  - 16 - 04 + 00 + 00 + 00 + 00 + 00 + 00 - 01 - 01 = -22");
}

}  // namespace
