// Playing packed moves: castling placement, rights, clocks, en passant, promotion.
#include "chess/makemove.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "chess_test_util.h"

using namespace chesstest;

namespace {

// Parses the move text with StrToMove into from, to and kind, then packs them with EncodeMove; a
// parse failure is recorded but still returns a packed move.
TMove Packed(std::string_view text) {
  Cell from = 0, to = 0;
  int kind = 0;
  EXPECT_TRUE(StrToMove(text, from, to, kind)) << text;
  return EncodeMove(from, to, kind);
}

// Plays the space-separated moves in order from the FEN. A move MakeMove rejects is reported, but
// play goes on from whatever position MakeMove left.
TPosition After(std::string_view fen, std::string_view moves) {
  TPosition pos = Fen(fen);
  for (const std::string& move : Words(moves)) EXPECT_TRUE(MakeMove(pos, Packed(move))) << move;
  return pos;
}

}  // namespace

// Castling is written as the king moving onto its own rook's square. The king ends on file c or g
// on eight files, and c or i on ten, with the rook beside it toward the centre.
TEST(MakeMove, CastlingPlacesKingAndRook) {
  struct Case {
    const char* fen;
    const char* move;
    int rank;
    // On eight files the cells for files i and j are border cells, which RankText shows as '#'.
    const char* expected;  // the castling rank afterwards, a..j
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1h1", 0, "R....RK.##"},
      {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1a1", 0, "..KR...R##"},
      {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8h8", 7, "r....rk.##"},
      {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8a8", 7, "..kr...r##"},
      {"5k4/10/10/10/10/10/10/R4K3R w KQ - 0 1", "f1j1", 0, "R......RK."},
      {"5k4/10/10/10/10/10/10/R4K3R w KQ - 0 1", "f1a1", 0, "..KR.....R"},
      {"r4k3r/10/10/10/10/10/10/5K4 b kq - 0 1", "f8j8", 7, "r......rk."},
      // The king already on its destination: only the rook moves.
      {"4k3/8/8/8/8/8/8/6KR w H - 0 1", "g1h1", 0, ".....RK.##"},
      {"5k4/10/10/10/10/10/10/8KR w J - 0 1", "i1j1", 0, ".......RK."},
      // King and rook swap or cross: both cells are emptied first.
      {"4k3/8/8/8/8/8/8/5KR1 w G - 0 1", "f1g1", 0, ".....RK.##"},
      {"4k3/8/8/8/8/8/8/2RK4 w C - 0 1", "d1c1", 0, "..KR....##"},
      {"4k3/8/8/8/8/8/8/RK6 w A - 0 1", "b1a1", 0, "..KR....##"},
      {"4k3/8/8/8/8/8/8/1RK5 w B - 0 1", "c1b1", 0, "..KR....##"},
      {"5k4/10/10/10/10/10/10/7KR1 w I - 0 1", "h1i1", 0, ".......RK."},
  };
  for (const Case& c : cases) {
    const TPosition before = Fen(c.fen);
    const TPosition pos = After(c.fen, c.move);
    EXPECT_EQ(RankText(pos, c.rank), c.expected) << c.fen << " " << c.move;
    // CastlingFiles holds two entries per colour, white at 0 and 1 and black at 2 and 3. Index 2 -
    // side is the other colour's first entry: 2 when White castles, 0 when Black does.
    const int side = before.BlackToMove ? 2 : 0;
    EXPECT_EQ(pos.CastlingFiles[side], NoCastling) << c.fen;
    EXPECT_EQ(pos.CastlingFiles[side + 1], NoCastling) << c.fen;
    EXPECT_EQ(pos.CastlingFiles[2 - side], before.CastlingFiles[2 - side]) << c.fen;
    // Castling is a quiet move, so the half-move clock goes up by one. The full-move number only
    // advances after Black moves; for example, "b kq - 0 1" becomes 2.
    EXPECT_EQ(pos.HalfMoveClock, before.HalfMoveClock + 1) << c.fen;
    EXPECT_EQ(pos.FullMoveNumber, before.FullMoveNumber + (before.BlackToMove ? 1 : 0)) << c.fen;
    EXPECT_EQ(pos.BlackToMove, !before.BlackToMove) << c.fen;
    EXPECT_EQ(EnPassantText(pos), "-") << c.fen;
  }
}

TEST(MakeMove, CastlingRights) {
  struct Case {
    const char* fen;
    const char* moves;
    TCastlingFiles rights;
  };
  // With KQkq on eight files the rights read {7, 0, 7, 0}: the king-side and queen-side rook files
  // for White, then for Black. -1 means no right.
  const char* both = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
  // Moving a rook off its castling square clears only that entry. For example, h1h5 turns {7, 0,
  // 7, 0} into {-1, 0, 7, 0}, and h1h8 also clears Black's index 2 by taking that rook.
  const Case cases[] = {
      {both, "e1e2", {-1, -1, 7, 0}},
      {both, "e1d1 e8f8", {-1, -1, -1, -1}},
      {both, "h1h5", {-1, 0, 7, 0}},
      {both, "a1a5", {7, -1, 7, 0}},
      {both, "a1a5 h8h4", {7, -1, -1, 0}},
      {both, "h1h8", {-1, 0, -1, 0}},  // takes the rook on its castling square
      {both, "a1a8", {7, -1, 7, -1}},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "h8h1", {-1, 0, -1, 0}},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "a8a1", {7, -1, 7, -1}},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "a8a2", {7, 0, 7, -1}},
      {both, "a1b1 a8b8 b1a1 b8a8", {7, -1, 7, -1}},  // a rook coming back does not restore
      // A rook on another file, or off its home rank, clears nothing.
      {"r3k2r/8/8/8/8/8/R7/R3K2R w KQkq - 0 1", "a2a3", {7, 0, 7, 0}},
      {"r3k2r/8/8/8/8/8/8/R3KR1R w KQkq - 0 1", "f1f5", {7, 0, 7, 0}},
      // A king move clears its colour's rights wherever the king stands.
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1f2 e8d7", {-1, -1, -1, -1}},
      // Chess960 and ten files use the same rule.
      {"1r3kr1/8/8/8/8/8/8/1R3KR1 w GBgb - 0 1", "g1g4", {-1, 1, 6, 1}},
      {"1r3kr1/8/8/8/8/8/8/1R3KR1 w GBgb - 0 1", "b1b8", {6, -1, 6, -1}},
      {"r4k3r/10/10/10/10/10/10/R4K3R w KQkq - 0 1", "j1j8", {-1, 0, -1, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(After(c.fen, c.moves).CastlingFiles, c.rights) << c.fen << " " << c.moves;
}

TEST(MakeMove, ClocksAndEnPassantText) {
  struct Case {
    const char* fen;
    const char* moves;
    std::int32_t half, full;
    const char* passant;
  };
  // Only a double pawn step sets the field: e2e4 gives e3. A pawn move or capture resets the
  // half-move clock. In the four knight moves the clock climbs to 4 while the full-move number
  // goes from 1 to 3.
  const Case cases[] = {
      {OrthodoxStart, "e2e4", 0, 1, "e3"},
      {OrthodoxStart, "e2e4 e7e5", 0, 2, "e6"},
      {OrthodoxStart, "e2e4 e7e5 g1f3", 1, 2, "-"},
      {OrthodoxStart, "g1f3 g8f6 f3g1 f6g8", 4, 3, "-"},
      {OrthodoxStart, "e2e3", 0, 1, "-"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 10 5", "e1e2", 11, 5, "-"},
      {"4k3/8/8/8/8/8/8/4K3 b - - 10 5", "e8e7", 11, 6, "-"},
      {"4k3/8/8/3p4/8/8/8/3RK3 w - - 10 5", "d1d5", 0, 5, "-"},   // capture resets
      {"4k3/8/8/8/8/8/8/R3K2R w KQ - 10 5", "e1h1", 11, 5, "-"},  // castling counts as a quiet move
      {CapablancaStart, "j2j4", 0, 1, "j3"},
      {CapablancaStart, "j2j4 a7a5", 0, 2, "a6"},
      {"4k3/8/8/8/8/8/8/4K3 w - e3 3 7", "e1d1", 4, 7, "-"},  // any move clears the field
  };
  for (const Case& c : cases) {
    const TPosition pos = After(c.fen, c.moves);
    EXPECT_EQ(pos.HalfMoveClock, c.half) << c.fen << " " << c.moves;
    EXPECT_EQ(pos.FullMoveNumber, c.full) << c.fen << " " << c.moves;
    EXPECT_EQ(EnPassantText(pos), c.passant) << c.fen << " " << c.moves;
  }
}

TEST(MakeMove, EnPassantAndPromotion) {
  struct Case {
    const char* fen;
    const char* move;
    const char* square;  // where to look afterwards
    char piece;
  };
  // '.' in At means an empty cell. En passant must remove the pawn beside the target, as d5 shows,
  // and leave the origin empty. A promoted piece takes the mover's letter case, even when the move
  // text uses lower case.
  const Case cases[] = {
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "d5", '.'},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "d6", 'P'},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "e5", '.'},
      {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", "e4d3", "d4", '.'},
      {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", "e4d3", "d3", 'p'},
      {"5k4/10/10/8Pp/10/10/10/5K4 w - j6 0 1", "i5j6", "j5", '.'},
      {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", "a8", 'Q'},
      {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8n", "a8", 'N'},
      {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8r", "b8", 'R'},
      {"4k3/8/8/8/8/8/p7/4K3 b - - 0 1", "a2a1b", "a1", 'b'},
      {"5k4/P9/10/10/10/10/10/5K4 w - - 0 1", "a7a8c", "a8", 'C'},
      {"5k4/P9/10/10/10/10/10/5K4 w - - 0 1", "a7a8a", "a8", 'A'},
      {"5k4/10/10/10/10/10/p9/5K4 b - - 0 1", "a2a1c", "a1", 'c'},
      {"5k4/10/10/10/10/10/p9/1N3K4 b - - 0 1", "a2b1a", "b1", 'a'},
  };
  for (const Case& c : cases) {
    const TPosition pos = After(c.fen, c.move);
    EXPECT_EQ(At(pos, c.square), c.piece) << c.fen << " " << c.move;
  }
}

TEST(MakeMove, CountersNeverOverflow) {
  // At the top of the 32-bit range the counters stay there.
  struct Case {
    // Starting at 2147483646, one Black move lifts both counters exactly to INT32_MAX, so the
    // clamp must still allow reaching the top value.
    const char* fen;
    const char* move;
    std::int32_t half, full;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/4K3 w - - 2147483647 2147483647", "e1e2", INT32_MAX, INT32_MAX},
      {"4k3/8/8/8/8/8/8/4K3 b - - 2147483647 2147483647", "e8e7", INT32_MAX, INT32_MAX},
      {"4k3/8/8/8/8/8/8/R3K2R w KQ - 2147483647 2147483647", "e1h1", INT32_MAX, INT32_MAX},
      {"r3k2r/8/8/8/8/8/8/4K3 b kq - 2147483647 2147483647", "e8a8", INT32_MAX, INT32_MAX},
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 2147483647 2147483647", "e2e4", 0, INT32_MAX},
      {"4k3/8/8/8/8/8/8/4K3 b - - 99999999999 99999999999", "e8d8", INT32_MAX, INT32_MAX},
      {"4k3/8/8/8/8/8/8/4K3 b - - 2147483646 2147483646", "e8d8", INT32_MAX, INT32_MAX},
  };
  for (const Case& c : cases) {
    const TPosition pos = After(c.fen, c.move);
    EXPECT_EQ(pos.HalfMoveClock, c.half) << c.fen;
    EXPECT_EQ(pos.FullMoveNumber, c.full) << c.fen;
  }
  // Many moves in a row stay clamped too.
  TPosition pos = Fen("4k3/8/8/8/8/8/8/4K3 w - - 2147483600 2147483600");
  // White moves on even i and Black on odd i. Each king shuttles between two squares, so every
  // move stays quiet and playable. From 2147483600, 100 plies would reach 2147483700 on the clock,
  // and 50 black moves would give 2147483650, both past INT32_MAX unless clamped.
  for (int i = 0; i < 100; i++) {
    MakeMove(pos, Packed(pos.BlackToMove ? (i % 4 == 1 ? "e8d8" : "d8e8") : (i % 4 == 0 ? "e1d1" : "d1e1")));
  }
  // The clock reaches the top after 47 plies, and the full-move number after the 47th Black move;
  // every later move has to leave both unchanged.
  EXPECT_EQ(pos.HalfMoveClock, INT32_MAX);
  EXPECT_EQ(pos.FullMoveNumber, INT32_MAX);
}
