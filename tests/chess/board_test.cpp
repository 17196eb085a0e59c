// Cells, square names, piece kinds and packed moves.
#include "chess/board.h"

#include <gtest/gtest.h>

#include <string>

#include "chess/directions.h"
#include "chess_test_util.h"

using namespace chesstest;

// Cells run up each file one rank at a time, and each file takes 15 cells starting from a1 at 35.
// So e4 is 35 + 4 * 15 + 3 = 98 and j8 is 35 + 9 * 15 + 7 = 177. Each case is checked from the
// cell, from its file and rank, and from the name's two letters.
TEST(Board, SquareNamesOfCells) {
  struct Case {
    Cell cell;
    const char* name;
  };
  const Case cases[] = {{35, "a1"},  {42, "a8"},  {95, "e1"},  {96, "e2"},  {98, "e4"}, {102, "e8"},
                        {140, "h1"}, {147, "h8"}, {155, "i1"}, {170, "j1"}, {177, "j8"}};
  for (const Case& c : cases) {
    EXPECT_EQ(SquareName(c.cell), c.name) << c.cell;
    EXPECT_EQ(SquareName(FileOf(c.cell), RankOf(c.cell)), c.name) << c.cell;
    EXPECT_EQ(CellOf(c.name[0] - 'a', c.name[1] - '1'), c.cell) << c.name;
  }
  EXPECT_EQ(SquareName(9, 7), "j8");
  EXPECT_EQ(SquareName(0, 0), "a1");
}

// The array holds cells 0 through 209, so 210 is the first index past its end and any negative
// index is outside.
TEST(Board, CellInRangeBounds) {
  EXPECT_FALSE(CellInRange(-1));
  EXPECT_TRUE(CellInRange(0));
  EXPECT_TRUE(CellInRange(209));
  EXPECT_FALSE(CellInRange(210));
  EXPECT_FALSE(CellInRange(-1000));
}

// P, N, B, R, A, C, Q and K map to kinds 1 through 8 in that order, in either case. Every other
// character, board marks '.' and '#' included, is kind 0.
TEST(Board, PieceKinds) {
  const std::string letters = "PNBRACQK";
  for (int i = 0; i < 8; i++) {
    EXPECT_EQ(PieceKind(letters[i]), i + 1) << letters[i];
    EXPECT_EQ(PieceKind(static_cast<char>(letters[i] - 'A' + 'a')), i + 1) << letters[i];
  }
  for (char c : std::string(".#xXzZ0 e")) EXPECT_EQ(PieceKind(c), 0) << c;
}

TEST(Board, StrToMoveReadsSquaresAndPromotion) {
  struct Case {
    const char* text;
    Cell from, to;
    int kind;
  };
  // The fifth character picks the promotion kind with the same numbers as PieceKind. A 'k', a 'p',
  // an unknown letter or any sixth character, as in "e7e8qq" or "e2e4q ", leaves kind 0. Castling
  // is written king to rook, as "e1h1".
  const Case cases[] = {
      {"e2e4", 96, 98, 0},    {"e7e8q", 101, 102, 7},  {"e7e8Q", 101, 102, 7}, {"e7e8k", 101, 102, 0},
      {"e7e8p", 101, 102, 0}, {"e7e8qq", 101, 102, 0}, {"e7e8x", 101, 102, 0}, {"b7b8c", 56, 57, 6},
      {"b7b8C", 56, 57, 6},   {"b7b8a", 56, 57, 5},    {"a2a1n", 36, 35, 2},   {"a2a1B", 36, 35, 3},
      {"a2a1r", 36, 35, 4},   {"j7j8q", 176, 177, 7},  {"e1h1", 95, 140, 0},   {"e2e4q ", 96, 98, 0},
  };
  for (const Case& c : cases) {
    Cell from = -1, to = -1;
    int kind = -1;
    ASSERT_TRUE(StrToMove(c.text, from, to, kind)) << c.text;
    EXPECT_EQ(from, c.from) << c.text;
    EXPECT_EQ(to, c.to) << c.text;
    EXPECT_EQ(kind, c.kind) << c.text;
  }
}

TEST(Board, StrToMoveWithBorderRanksStaysInsideTheArray) {
  // A rank digit 0 or 9 names a border cell next to the board, never a cell outside it.
  for (const char* text : {"a0a1", "j9j8", "e0e9", "a1j9"}) {
    Cell from = -1, to = -1;
    int kind = -1;
    if (StrToMove(text, from, to, kind)) {
      EXPECT_TRUE(CellInRange(from)) << text;
      EXPECT_TRUE(CellInRange(to)) << text;
      EXPECT_EQ(kind, 0) << text;
    }
  }
  Cell from = 0, to = 0;
  int kind = 0;
  // a0 is 35 - 1 = 34 and j9 is 35 + 9 * 15 + 8 = 178, the border cells just below a1 and just
  // above j8.
  ASSERT_TRUE(StrToMove("a0j9", from, to, kind));
  EXPECT_EQ(from, 34);
  EXPECT_EQ(to, 178);
}

TEST(Board, StrToMoveRefusesShortOrOutsideStrings) {
  for (const char* text : {"", "e2", "e2e", "z9z9", "a1z1", "~1a1"}) {
    // The odd starting values show that a refused string leaves all three outputs untouched.
    Cell from = 77, to = 88;
    int kind = 9;
    EXPECT_FALSE(StrToMove(text, from, to, kind)) << text;
    EXPECT_EQ(from, 77) << text;
    EXPECT_EQ(to, 88) << text;
    EXPECT_EQ(kind, 9) << text;
  }
}

TEST(Board, PackedMoveLayout) {
  Cell from = 0, to = 0;
  int kind = 0;
  ASSERT_TRUE(StrToMove("e2e4", from, to, kind));
  // The packed move holds from shifted left by 24, to by 16 and the kind by 8, and leaves the low
  // byte zero.
  EXPECT_EQ(EncodeMove(from, to, kind), (96u << 24) | (98u << 16));
  ASSERT_TRUE(StrToMove("e7e8q", from, to, kind));
  const TMove packed = EncodeMove(from, to, kind);
  EXPECT_EQ(packed, (101u << 24) | (102u << 16) | (7u << 8));
  EXPECT_EQ(packed & 0xFF, 0u);
  Cell f2 = 0, t2 = 0;
  int k2 = 0;
  DecodeMove(packed, f2, t2, k2);
  EXPECT_EQ(f2, 101);
  EXPECT_EQ(t2, 102);
  EXPECT_EQ(k2, 7);
}

TEST(Board, MoveToStrPromotionLetters) {
  const Cell from = Sq("e7"), to = Sq("e8");
  // Kinds 2 through 7 print n, b, r, a, c and q. Kinds 0, 1, 8 and 9 print no promotion letter.
  const char* expected[] = {"e7e8", "e7e8", "e7e8n", "e7e8b", "e7e8r", "e7e8a", "e7e8c", "e7e8q", "e7e8", "e7e8"};
  for (int kind = 0; kind <= 9; kind++) EXPECT_EQ(MoveToStr(EncodeMove(from, to, kind)), expected[kind]) << kind;
}

// Each index from 0 to 79 splits into file a / 8 and rank a % 8. The loops therefore cover all 80
// squares of the ten-file board as both origin and target, each without a letter and with each of
// the six promotion letters.
TEST(Board, MoveStringsRoundTripOverEveryPairOfSquares) {
  int checked = 0;
  for (int a = 0; a < 80; a++)
    for (int b = 0; b < 80; b++) {
      std::string text = SquareName(a / 8, a % 8) + SquareName(b / 8, b % 8);
      Cell from = 0, to = 0;
      int kind = 0;
      ASSERT_TRUE(StrToMove(text, from, to, kind)) << text;
      EXPECT_EQ(MoveToStr(EncodeMove(from, to, kind)), text);
      for (char letter : std::string("nbracq")) {
        const std::string promo = text + letter;
        ASSERT_TRUE(StrToMove(promo, from, to, kind)) << promo;
        EXPECT_EQ(MoveToStr(EncodeMove(from, to, kind)), promo);
        checked++;
      }
    }
  // 80 * 80 square pairs times six letters gives 38400 promotion strings.
  EXPECT_EQ(checked, 80 * 80 * 6);
}

TEST(Board, WidthFollowsTheBorderOnFileI) {
  // An eight-file position keeps files i and j as border cells, and that border is what
  // HasTenFiles reads.
  const TPosition orthodox = Fen(OrthodoxStart);
  EXPECT_FALSE(HasTenFiles(orthodox));
  for (int rank = 0; rank < 8; rank++) {
    EXPECT_EQ(orthodox.Board[CellOf(8, rank)], BorderCell);
    EXPECT_EQ(orthodox.Board[CellOf(9, rank)], BorderCell);
  }
  EXPECT_TRUE(HasTenFiles(Fen(CapablancaStart)));
  EXPECT_TRUE(HasTenFiles(Fen(GothicStart)));
}

TEST(Board, OneStepOrJumpFromAnySquareStaysInsideTheArray) {
  // The border must be deep enough that generation never tests the index.
  for (int file = 0; file < MaxFiles; file++)
    for (int rank = 0; rank < MaxRanks; rank++) {
      // Every square plus any single knight, rook or bishop step must land inside the array. That
      // lets move generation read the target cell without a bounds test.
      const Cell cell = CellOf(file, rank);
      for (int d : KnightDirs) EXPECT_TRUE(CellInRange(cell + d)) << cell << " " << d;
      for (int d : RookDirs) EXPECT_TRUE(CellInRange(cell + d));
      for (int d : BishopDirs) EXPECT_TRUE(CellInRange(cell + d));
    }
}

TEST(Board, EnPassantTextIsCutToItsBuffer) {
  TPosition pos{};
  SetEnPassantText(pos, "e3");
  EXPECT_EQ(EnPassantText(pos), "e3");
  const std::string longText(100, 'x');
  SetEnPassantText(pos, longText);
  // A longer text is cut to EnPassantTextSize - 1 characters.
  EXPECT_EQ(EnPassantText(pos), longText.substr(0, EnPassantTextSize - 1));
}
