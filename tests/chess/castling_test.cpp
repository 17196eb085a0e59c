// Castling generation under the one rule of all five variants, with the
// notes it leaves in the log when it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chess/legal.h"
#include "chess/movegen.h"
#include "chess_test_util.h"
#include "support/log_capture.h"

using namespace chesstest;

namespace {

std::string Occupied(const char* square) {
  return std::string("REM Castling impossible, occupied square (") + square + ")";
}
std::string Attacked(const char* square) {
  return std::string("REM Castling impossible, attacked square (") + square + ")";
}

}  // namespace

TEST(GenCastling, MovesAndLogNotes) {
  struct Case {
    const char* fen;
    const char* king;
    const char* moves;
    std::vector<std::string> notes;
  };
  const Case cases[] = {
      // Orthodox start: king side stretch e..h, queen side a..e.
      {OrthodoxStart, "e1", "", {Occupied("f1"), Occupied("b1")}},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", "e8", "", {Occupied("f8"), Occupied("b8")}},
      {CapablancaStart, "f1", "", {Occupied("g1"), Occupied("b1")}},
      {GothicStart, "f1", "", {Occupied("g1"), Occupied("b1")}},
      // Both ways open: king side first.
      {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1", "e1h1 e1a1", {}},
      {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8", "e8h8 e8a8", {}},
      // b1 may be attacked but not occupied, by any piece.
      {"1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1", "e1a1", {}},
      {"4k3/8/8/8/8/8/8/RN2K3 w Q - 0 1", "e1", "", {Occupied("b1")}},
      {"4k3/8/8/8/8/8/8/Rn2K3 w Q - 0 1", "e1", "", {Occupied("b1")}},
      // The first occupied square from the low file up is named.
      {"4k3/8/8/8/8/8/8/RNB1K1NR w KQ - 0 1", "e1", "", {Occupied("g1"), Occupied("b1")}},
      // A king in check never castles: its own square is tested first.
      {"4r1k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1", "", {Attacked("e1"), Attacked("e1")}},
      {"5rk1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1", "e1a1", {Attacked("f1")}},
      {"4k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1", "e1a1", {Attacked("g1")}},
      {"2r1k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1", "e1h1", {Attacked("c1")}},
      {"3rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1", "e1h1", {Attacked("d1")}},
      // Along the king's way: toward c1 the d1 square comes before c1.
      {"2rrk3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1", "e1h1", {Attacked("d1")}},
      {"4krr1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1", "e1a1", {Attacked("f1")}},
      {"2rrk3/8/8/8/8/8/8/RK6 w A - 0 1", "b1", "", {Attacked("c1")}},
      {"r3k2r/8/8/8/8/8/8/4R3 b kq - 0 1", "e8", "", {Attacked("e8"), Attacked("e8")}},
      // Attacked by a pawn: only its diagonals count.
      {"4k3/8/8/8/8/8/4p3/R3K2R w KQ - 0 1", "e1", "", {Attacked("f1"), Attacked("d1")}},
      {"4k3/8/8/8/8/8/6p1/R3K2R w KQ - 0 1", "e1", "e1a1", {Attacked("f1")}},
      // Chess960, king f1 and rook g1: nothing to empty, f1 and g1 safe.
      {"4k3/8/8/8/8/8/8/5KR1 w G - 0 1", "f1", "f1g1", {}},
      {"4k1r1/8/8/8/8/8/8/5KR1 w G - 0 1", "f1", "", {Attacked("g1")}},
      // Chess960, king b1 and rook a1: c1 and d1 empty, b1 and c1 safe.
      {"4k3/8/8/8/8/8/8/RK6 w A - 0 1", "b1", "b1a1", {}},
      {"4k3/8/8/8/8/8/8/RK1B4 w A - 0 1", "b1", "", {Occupied("d1")}},
      {"r3k3/8/8/8/8/8/8/RK6 w A - 0 1", "b1", "b1a1", {}},
      {"2r1k3/8/8/8/8/8/8/RK6 w A - 0 1", "b1", "", {Attacked("c1")}},
      {"3rk3/8/8/8/8/8/8/RK6 w A - 0 1", "b1", "b1a1", {}},
      {"1r2k3/8/8/8/8/8/8/RK6 w A - 0 1", "b1", "", {Attacked("b1")}},
      // Chess960, king g1 and rook h1: the king stays; f1 must be empty, only g1 safe.
      {"4k3/8/8/8/8/8/8/6KR w H - 0 1", "g1", "g1h1", {}},
      {"4k3/8/8/8/8/8/8/5NKR w H - 0 1", "g1", "", {Occupied("f1")}},
      {"4kr2/8/8/8/8/8/8/6KR w H - 0 1", "g1", "g1h1", {}},
      {"4k2r/8/8/8/8/8/8/6KR w H - 0 1", "g1", "g1h1", {}},
      // Chess960, king d1 and rook c1 (queen side: rook and king swap files).
      {"4k3/8/8/8/8/8/8/2RK4 w C - 0 1", "d1", "d1c1", {}},
      {"4k3/8/8/8/8/8/8/1NRK4 w C - 0 1", "d1", "d1c1", {}},
      // Ten files: king to i1 or c1, rook to h1 or d1.
      {"5k4/10/10/10/10/10/10/R4K3R w KQ - 0 1", "f1", "f1j1 f1a1", {}},
      {"5k4/10/10/10/10/10/10/R4K1N1R w KQ - 0 1", "f1", "f1a1", {Occupied("h1")}},
      {"5k2r1/10/10/10/10/10/10/R4K3R w KQ - 0 1", "f1", "f1a1", {Attacked("i1")}},
      {"4rk4/10/10/10/10/10/10/R4K3R w KQ - 0 1", "f1", "f1j1", {Attacked("e1")}},
      {"1r3k4/10/10/10/10/10/10/R4K3R w KQ - 0 1", "f1", "f1j1 f1a1", {}},
      {"r4k3r/10/10/10/10/10/10/5K4 b kq - 0 1", "f8", "f8j8 f8a8", {}},
      {"5k4/10/10/10/10/10/10/7KR1 w I - 0 1", "h1", "h1i1", {}},
      {"5k4/10/10/10/10/10/10/8KR w J - 0 1", "i1", "i1j1", {}},
      {"5k4/10/10/10/10/10/10/7NKR w J - 0 1", "i1", "", {Occupied("h1")}},
      {"5k4/10/10/10/10/10/10/RK8 w A - 0 1", "b1", "b1a1", {}},
      {"5k4/10/10/10/10/10/10/6RK1R w KQ - 0 1", "h1", "h1j1 h1g1", {}},
  };
  for (const Case& c : cases) {
    const TPosition pos = Fen(c.fen);
    LogCapture log;
    std::array<TMove, MaxMoves> moves;
    int count = 0;
    GenCastling(moves, count, pos, Sq(c.king));
    EXPECT_EQ(Texts(moves.data(), count), Words(c.moves)) << c.fen;
    EXPECT_EQ(log.Texts(), c.notes) << c.fen;
    for (const TLogEntry& entry : log.Entries()) EXPECT_EQ(entry.Tag, TLogTag::Trace) << c.fen;
  }
}

TEST(GenCastling, NoRightWithoutItsRook) {
  // Stale rights must not move the king: the rook of the mover's colour
  // has to stand on the right's file.
  struct Case {
    const char* fen;
    TCastlingFiles rights;
    const char* king;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", {7, 0, -1, -1}, "e1"},
      {"4k3/8/8/8/8/8/8/4K2N w - - 0 1", {7, -1, -1, -1}, "e1"},
      {"4k3/8/8/8/8/8/8/r3K2r w - - 0 1", {7, 0, -1, -1}, "e1"},
      {"4k3/8/8/8/8/8/8/4K1R1 w - - 0 1", {7, -1, -1, -1}, "e1"},
      {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", {-1, -1, 7, 0}, "e8"},
      {"R3k2R/8/8/8/8/8/8/4K3 b - - 0 1", {-1, -1, 7, 0}, "e8"},
      {"5k4/10/10/10/10/10/10/5K4 w - - 0 1", {9, 0, -1, -1}, "f1"},
      {"5k4/10/10/10/10/10/10/5K3Q w - - 0 1", {9, -1, -1, -1}, "f1"},
  };
  for (const Case& c : cases) {
    TPosition pos = Fen(c.fen);
    pos.CastlingFiles = c.rights;
    std::array<TMove, MaxMoves> moves;
    int count = 0;
    GenCastling(moves, count, pos, Sq(c.king));
    EXPECT_EQ(count, 0) << c.fen;
    EXPECT_EQ(LegalMoves(pos, true), LegalMoves(pos, false)) << c.fen;
  }
  // Through the FEN reader, stale letters give no right in the first place.
  for (const char* fen : {"4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1", "4k3/8/8/8/8/8/8/4K2N w HA - 0 1",
                          "r3k2r/8/8/8/8/8/4K3/R6R w KQkq - 0 1"}) {
    const TPosition pos = Fen(fen);
    EXPECT_EQ(pos.CastlingFiles[0], NoCastling) << fen;
    EXPECT_EQ(pos.CastlingFiles[1], NoCastling) << fen;
    EXPECT_EQ(LegalMoves(pos, true), LegalMoves(pos, false)) << fen;
  }
}

TEST(GenCastling, GenMovesAddsCastlingAfterTheKingSteps) {
  // Only with goCastling, right behind the king's own steps.
  const TPosition pos = Fen("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1");
  const auto with = Generated(pos, goCastling);
  const auto without = Generated(pos, 0);
  EXPECT_EQ(with.size(), without.size() + 2);
  auto at = std::find(with.begin(), with.end(), "e1f2");
  ASSERT_NE(at, with.end());
  EXPECT_EQ(*(at + 1), "e1h1");
  EXPECT_EQ(*(at + 2), "e1a1");
  // Pawn attacks and own-piece modes never castle.
  const auto attacks = Generated(pos, goPawnAttacks | goOwnPieces);
  EXPECT_EQ(std::find(attacks.begin(), attacks.end(), "e1a1"), attacks.end());
}
