// FEN reading (placement, castling field, counters) and the board picture.
#include "chess/fen.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "chess_test_util.h"

using namespace chesstest;

namespace {

// Every cell that is not one of the 80 squares of a 10x8 board.
void ExpectOutsideIsBorder(const TPosition& pos, const std::string& what) {
  // The 35 cells below 35 come before a1. Any other cell is a square only when its file and rank
  // fall on the ten by eight board, so eight-file positions must also show '#' on files i and j.
  for (int cell = 0; cell < BoardCells; cell++) {
    const bool square = cell >= 35 && FileOf(cell) < MaxFiles && RankOf(cell) < MaxRanks;
    if (!square) {
      EXPECT_EQ(pos.Board[cell], BorderCell) << what << ": cell " << cell;
    }
  }
}

// LoadPlacement runs on a value-initialised position, so the tests see only what it writes to
// Board.
TPosition Placement(std::string_view placement) {
  TPosition pos{};
  LoadPlacement(pos, placement);
  return pos;
}

}  // namespace

TEST(LoadPlacement, DigitsAndRankLengths) {
  struct Case {
    const char* placement;
    const char* rank8;  // cells a8..j8
    const char* rank7;
  };
  // Each rank fills from file a, and squares it does not name stay '#', so an eight-file rank ends
  // in two border cells. "10" counts as ten empty squares and any other digit stands alone, so
  // "19" is one then nine.
  const Case cases[] = {
      {"8/8", "........##", "........##"},
      {"10/10", "..........", ".........."},
      {"19/p", "..........", "p#########"},   // 1 then 9
      {"0/0", "##########", "##########"},    // "0" names no square
      {"1/1p", ".#########", ".p########"},   // a final '1' is one square
      {"r0n/4", "rn########", "....######"},  // a lone '0' between pieces
      {"rnabqkbcnr/PPPPPPPPPP", "rnabqkbcnr", "PPPPPPPPPP"},
      {"3x4/pp?pp", ".......###", "pppp######"},  // other characters are skipped
      {"110/2", "..........", "..########"},      // '1' then "10": eleven squares, the last ignored
      {"k", "k#########", "##########"},
  };
  for (const Case& c : cases) {
    // Only two ranks are given, so ranks 1 to 6 must stay wholly border.
    const TPosition pos = Placement(c.placement);
    EXPECT_EQ(RankText(pos, 7), c.rank8) << c.placement;
    EXPECT_EQ(RankText(pos, 6), c.rank7) << c.placement;
    for (int rank = 0; rank < 6; rank++) EXPECT_EQ(RankText(pos, rank), "##########") << c.placement;
    ExpectOutsideIsBorder(pos, c.placement);
  }
}

TEST(LoadPlacement, StopsAtTheFirstBlank) {
  // Nothing from the first blank on is placement, so the "/K" after the counters is never read.
  const TPosition pos = Placement("8/8/8/8/8/8/8/8 w KQkq - 0 1/K");
  EXPECT_EQ(RankText(pos, 0), "........##");
  ExpectOutsideIsBorder(pos, "blank");
}

TEST(LoadPlacement, NeverWritesPastFileJOrBelowRankOne) {
  // Too many squares in a rank and too many ranks: the excess is ignored.
  const char* placements[] = {
      "rnbqkbnrrnbqkbnr/8/8/8/8/8/8/8",
      "10K/10/10/10/10/10/10/10",
      "99999999/99/99/99/99/99/99/99/99",
      "10101010/8/8/8/8/8/8/8/PPPPPPPPPP/RRRRRRRRRR/kkkkkkkkkk",
      "8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq",
      "//////////////////////////////////////////////////////////////////pppppppppppppppppppppppp",
      "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq"
      "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq",
  };
  // Whatever the overflow, every cell off the board keeps '#'. That shows writes stop at file j
  // and never go below rank one.
  for (const char* placement : placements) {
    const TPosition pos = Placement(placement);
    ExpectOutsideIsBorder(pos, placement);
  }
  const TPosition wide = Placement("rnbqkbnrrnbqkbnr/8/8/8/8/8/8/8");
  // Only the first ten characters of an over-long rank are written.
  EXPECT_EQ(RankText(wide, 7), "rnbqkbnrrn");
  const TPosition tall = Placement("10101010/8/8/8/8/8/8/8/PPPPPPPPPP/RRRRRRRRRR/kkkkkkkkkk");
  // In "10101010" the first "10" fills rank 8 and the rest of that field is dropped. The eight
  // given ranks fill ranks 8 to 1, so rank 1 is the last "8", and the three further ranks are
  // ignored.
  EXPECT_EQ(RankText(tall, 7), "..........");
  EXPECT_EQ(RankText(tall, 0), "........##");
  const TPosition full = Placement("10K/10/10/10/10/10/10/10");
  // The K after a full "10" has no square left and is dropped.
  EXPECT_EQ(RankText(full, 7), "..........");
}

TEST(LoadPlacement, FewerRanksLeaveTheLowestRanksBorder) {
  const TPosition pos = Placement("rnbqkbnr/pppppppp");
  EXPECT_EQ(RankText(pos, 7), "rnbqkbnr##");
  EXPECT_EQ(RankText(pos, 6), "pppppppp##");
  for (int rank = 0; rank < 6; rank++) EXPECT_EQ(RankText(pos, rank), "##########");
}

TEST(LoadCastling, Fields) {
  struct Case {
    const char* placement;
    const char* field;
    TCastlingFiles expected;
  };
  const char* orthodox = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";
  // Entries are white king side, white queen side, black king side and black queen side, each a
  // file index from 0 for a, or -1 for no right. So "Kq" gives {7, -1, -1, 0}, and the order of
  // letters in the field does not matter.
  const Case cases[] = {
      {orthodox, "KQkq", {7, 0, 7, 0}},
      {orthodox, "HAha", {7, 0, 7, 0}},
      {orthodox, "-", {-1, -1, -1, -1}},
      {orthodox, "Kq", {7, -1, -1, 0}},
      {orthodox, "kq", {-1, -1, 7, 0}},
      {orthodox, "KQ", {7, 0, -1, -1}},
      {orthodox, "qkQK", {7, 0, 7, 0}},
      {orthodox, "BCDFGbcdfg", {-1, -1, -1, -1}},  // files without a rook
      {orthodox, "E", {-1, -1, -1, -1}},           // the king's own file
      {orthodox, "xyz", {-1, -1, -1, -1}},
      // Chess960, king f1, rooks b1 and g1: letters and KQ agree.
      {"1r3kr1/8/8/8/8/8/8/1R3KR1", "KQ", {6, 1, -1, -1}},
      {"1r3kr1/8/8/8/8/8/8/1R3KR1", "GB", {6, 1, -1, -1}},
      {"1r3kr1/8/8/8/8/8/8/1R3KR1", "GBgb", {6, 1, 6, 1}},
      {"1r3kr1/8/8/8/8/8/8/1R3KR1", "kq", {-1, -1, 6, 1}},
      // K and Q name the outermost rook of their side; a letter names exactly its file.
      {"4k3/8/8/8/8/8/8/4KR1R", "K", {7, -1, -1, -1}},
      {"4k3/8/8/8/8/8/8/4KR1R", "H", {7, -1, -1, -1}},
      {"4k3/8/8/8/8/8/8/4KR1R", "F", {5, -1, -1, -1}},
      {"4k3/8/8/8/8/8/8/RR2K3", "Q", {-1, 0, -1, -1}},
      {"4k3/8/8/8/8/8/8/RR2K3", "B", {-1, 1, -1, -1}},
      {"r1r1k3/8/8/8/8/8/8/4K3", "q", {-1, -1, -1, 0}},
      {"r1r1k3/8/8/8/8/8/8/4K3", "c", {-1, -1, -1, 2}},
      {"4krr1/8/8/8/8/8/8/4K3", "k", {-1, -1, 6, -1}},
      {"10/10/10/10/10/10/10/R1R2KR1RR", "KQ", {9, 0, -1, -1}},
      {"10/10/10/10/10/10/10/R1R2KR1RR", "GC", {6, 2, -1, -1}},
      {"10/10/10/10/10/10/10/R1R2KR1RR", "I", {8, -1, -1, -1}},
      // No right without that colour's king on its home rank.
      {"8/8/8/8/8/8/4K3/R6R", "KQ", {-1, -1, -1, -1}},
      {"8/8/8/8/8/8/4K3/R6R", "HA", {-1, -1, -1, -1}},
      {"r3k2r/4K3/8/8/8/8/8/8", "KQkq", {-1, -1, 7, 0}},
      {"r6r/4k3/8/8/8/8/8/R3K2R", "KQkq", {7, 0, -1, -1}},
      // A rook of the other colour or another piece gives nothing.
      {"4k3/8/8/8/8/8/8/r3K2N", "KQ", {-1, -1, -1, -1}},
      // The Capablanca start: rooks on a and j.
      {"rnabqkbcnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNABQKBCNR", "KQkq", {9, 0, 9, 0}},
      {"rnabqkbcnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNABQKBCNR", "JAja", {9, 0, 9, 0}},
      {"rnabqkbcnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNABQKBCNR", "HCjc", {-1, -1, 9, -1}},
  };
  for (const Case& c : cases) {
    TPosition pos{};
    LoadPlacement(pos, c.placement);
    // LoadPlacement must run first, because LoadCastling checks the kings and rooks on the board.
    EXPECT_EQ(LoadCastling(c.field, pos), c.expected) << c.placement << " " << c.field;
  }
}

TEST(LoadCastling, FirstCharIn) {
  // FirstCharIn scans its first string in order and returns the first character found in the
  // second string. It returns '-' when there is none, which includes either string being empty.
  EXPECT_EQ(FirstCharIn("KQkq", "ABCDEFGHIJKQ"), 'K');
  EXPECT_EQ(FirstCharIn("kqQ", "ABCDEFGHIJKQ"), 'Q');
  EXPECT_EQ(FirstCharIn("kq", "ABCDEFGHIJKQ"), '-');
  EXPECT_EQ(FirstCharIn("", "abc"), '-');
  EXPECT_EQ(FirstCharIn("xyz", ""), '-');
  EXPECT_EQ(FirstCharIn("zyx", "xyz"), 'z');
}

TEST(LoadFEN, Fields) {
  // The fields are placement, side, castling, en passant, half-move clock and full-move number.
  const TPosition pos = Fen("4k3/8/8/3pP3/8/8/8/4K3 b - d6 12 34");
  EXPECT_TRUE(pos.BlackToMove);
  EXPECT_EQ(pos.CastlingFiles, (TCastlingFiles{-1, -1, -1, -1}));
  EXPECT_EQ(EnPassantText(pos), "d6");
  EXPECT_EQ(pos.HalfMoveClock, 12);
  EXPECT_EQ(pos.FullMoveNumber, 34);
  EXPECT_EQ(At(pos, "e8"), 'k');
  EXPECT_EQ(At(pos, "e5"), 'P');
  EXPECT_EQ(At(pos, "d5"), 'p');
  // Only a lone lowercase "b" puts black to move; "B", "black" and anything else read as white.
  for (const char* side : {"w", "W", "B", "x", "black"}) {
    EXPECT_FALSE(Fen(std::string("8/8/8/8/8/8/8/8 ") + side + " - - 0 1").BlackToMove) << side;
  }
  // Fields after the sixth are ignored; the en-passant text is kept as given.
  const TPosition extra = Fen("8/8/8/8/8/8/8/8 b - zz 3 4 5 6 moves e2e4");
  EXPECT_TRUE(extra.BlackToMove);
  EXPECT_EQ(EnPassantText(extra), "zz");
  EXPECT_EQ(extra.HalfMoveClock, 3);
  EXPECT_EQ(extra.FullMoveNumber, 4);
}

TEST(LoadFEN, LoadingReplacesEveryField) {
  TPosition pos = Fen("r3k2r/8/8/8/4P3/8/8/R3K2R b KQkq e3 7 9");
  // Loading over a used position resets the side, rights, en-passant text, both counters and the
  // width, here from eight files to ten and then back.
  LoadFEN(pos, "4k5/10/10/10/10/10/10/4K5 w - - 0 1");
  EXPECT_FALSE(pos.BlackToMove);
  EXPECT_EQ(pos.CastlingFiles, (TCastlingFiles{-1, -1, -1, -1}));
  EXPECT_EQ(EnPassantText(pos), "-");
  EXPECT_EQ(pos.HalfMoveClock, 0);
  EXPECT_EQ(pos.FullMoveNumber, 1);
  EXPECT_TRUE(HasTenFiles(pos));
  LoadFEN(pos, OrthodoxStart);
  EXPECT_FALSE(HasTenFiles(pos));
}

TEST(LoadFEN, CountersAreClampedToThirtyTwoBits) {
  struct Case {
    const char* half;
    const char* full;
    std::int32_t halfValue, fullValue;
  };
  // Values beyond the 32-bit range are clamped, not wrapped. 4294967296 is 2^32 and still gives
  // INT32_MAX, while -2147483648 is kept exactly as INT32_MIN.
  const Case cases[] = {
      {"99999999999999999999", "99999999999999999999", INT32_MAX, INT32_MAX},
      {"2147483647", "2147483648", INT32_MAX, INT32_MAX},
      {"-2147483648", "-99999999999999999999", INT32_MIN, INT32_MIN},
      {"0", "1", 0, 1},
      {"-5", "4294967296", -5, INT32_MAX},
  };
  for (const Case& c : cases) {
    const TPosition pos = Fen(std::string("8/8/8/8/8/8/8/8 w - - ") + c.half + " " + c.full);
    EXPECT_EQ(pos.HalfMoveClock, c.halfValue) << c.half;
    EXPECT_EQ(pos.FullMoveNumber, c.fullValue) << c.full;
  }
}

TEST(LoadFEN, FailuresKeepTheFieldsAlreadyRead) {
  TPosition pos = Fen(OrthodoxStart);
  // Without a castling field LoadFEN throws, but only after the side field has already set black
  // to move.
  EXPECT_THROW(LoadFEN(pos, "8/8/8/8/8/8/8/8 b"), TFenError);
  EXPECT_EQ(At(pos, "e1"), '.');  // the placement was written before the failure
  EXPECT_TRUE(pos.BlackToMove);

  pos = Fen(OrthodoxStart);
  // The bad full-move number fails after the en-passant text and the half-move clock were stored.
  EXPECT_THROW(LoadFEN(pos, "4k3/8/8/8/8/8/8/4K3 b - e3 12 x"), TFenError);
  EXPECT_EQ(EnPassantText(pos), "e3");
  EXPECT_EQ(pos.HalfMoveClock, 12);

  // Each text either stops before the full-move number or has a counter that is not a whole
  // number, such as "x" or "1x". Fields after the sixth, by contrast, are accepted.
  for (const char* bad : {"", "8/8/8/8/8/8/8/8", "8/8/8/8/8/8/8/8 w - -", "8/8/8/8/8/8/8/8 w - - 0",
                          "8/8/8/8/8/8/8/8 w - - x 1", "8/8/8/8/8/8/8/8 w - - 0 1x"}) {
    TPosition scratch{};
    EXPECT_THROW(LoadFEN(scratch, bad), TFenError) << bad;
  }
}

TEST(BoardText, OrthodoxStart) {
  // The picture always has ten columns A to J, with '#' for the border files of an eight-file
  // board. " <-" marks rank 1 when white is to move and rank 8 when black is. The castling line
  // names each right by its rook's file letter, so KQkq shows as HAha.
  const std::string expected =
      "\n"
      "  +   A B C D E F G H I J\n"
      "\n"
      "  8   r n b q k b n r # #\n"
      "  7   p p p p p p p p # #\n"
      "  6   . . . . . . . . # #\n"
      "  5   . . . . . . . . # #\n"
      "  4   . . . . . . . . # #\n"
      "  3   . . . . . . . . # #\n"
      "  2   P P P P P P P P # #\n"
      "  1   R N B Q K B N R # # <-\n"
      "\n"
      "  * Castling HAha\n"
      "  * En passant -\n";
  EXPECT_EQ(BoardText(Fen(OrthodoxStart)), expected);
}

TEST(BoardText, CapablancaBlackToMoveWithTwoWhiteRights) {
  const std::string expected =
      "\n"
      "  +   A B C D E F G H I J\n"
      "\n"
      "  8   r n a b q k b c n r <-\n"
      "  7   p p p p p p p p p p\n"
      "  6   . . . . . . . . . .\n"
      "  5   . . . . . . . . . .\n"
      "  4   . . . . . . . . . .\n"
      "  3   . . . . . . . . . .\n"
      "  2   P P P P P P P P P P\n"
      "  1   R N A B Q K B C N R\n"
      "\n"
      "  * Castling JA\n"
      "  * En passant -\n";
  // Only the two white rights are granted, and K and Q show as the rook files J and A.
  EXPECT_EQ(BoardText(Fen("rnabqkbcnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNABQKBCNR b KQ - 0 1")), expected);
}

TEST(BoardText, CastlingSummaryAndEnPassantAsGiven) {
  struct Case {
    const char* fen;
    const char* castling;
    const char* passant;
  };
  // Rights appear as file letters in the order white king side, white queen side, black king side,
  // black queen side, so "Kq" shows as "Ha".
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "-", "-"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", "Ha", "-"},
      {"1r3kr1/8/8/8/8/8/8/1R3KR1 b GBgb - 0 1", "GBgb", "-"},
      // A field that fits no position is still shown as it came.
      {"4k3/8/8/8/8/8/8/4K3 w - e3 0 1", "-", "e3"},
      {"4k3/8/8/8/8/8/8/4K3 w - j9 0 1", "-", "j9"},
  };
  for (const Case& c : cases) {
    const std::string text = BoardText(Fen(c.fen));
    EXPECT_NE(text.find(std::string("\n  * Castling ") + c.castling + "\n"), std::string::npos) << c.fen << text;
    // The en-passant line must be the last line of the picture.
    EXPECT_TRUE(text.ends_with(std::string("\n  * En passant ") + c.passant + "\n")) << c.fen << text;
  }
}

TEST(BoardText, MarkerOnExactlyOneLine) {
  for (const char* fen : {OrthodoxStart, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", GothicStart}) {
    const std::string text = BoardText(Fen(fen));
    const auto first = text.find(" <-");
    ASSERT_NE(first, std::string::npos);
    // A second search, starting just past the first marker, must find nothing.
    EXPECT_EQ(text.find(" <-", first + 1), std::string::npos) << fen;
  }
}
