// Pseudo-legal generation: the order of the board walk, piece and pawn moves,
// the generation options, en passant and the append rule.
#include "chess/movegen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "chess/directions.h"
#include "chess/fen.h"
#include "chess/legal.h"
#include "chess/makemove.h"
#include "chess/movetype.h"
#include "chess_test_util.h"

using namespace chesstest;

namespace {

using Strings = std::vector<std::string>;

Strings PieceMoves(const char* fen, const char* square, std::span<const int> dirs, bool slide, bool own) {
  const TPosition pos = Fen(fen);
  std::array<TMove, MaxMoves> moves;
  int count = 0;
  GenPieceMoves(moves, count, pos, Sq(square), TStepSet{dirs, slide}, own ? goOwnPieces : 0);
  return Texts(moves.data(), count);
}

Strings PawnMoves(const char* fen, const char* square, bool attacks = false, bool own = false) {
  const TPosition pos = Fen(fen);
  std::array<TMove, MaxMoves> moves;
  int count = 0;
  const TGenOptions options = (attacks ? goPawnAttacks : 0) | (own ? goOwnPieces : 0);
  GenPawnMoves(moves, count, pos, Sq(square), PawnDirs(IsBlackPiece(At(pos, square))), options);
  return Texts(moves.data(), count);
}

}  // namespace

TEST(StartLists, InGenerationOrder) {
  struct Case {
    const char* fen;
    const char* moves;
  };
  const Case cases[] = {
      {OrthodoxStart,
       "a2a3 a2a4 b1a3 b1c3 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g1f3 g1h3 g2g3 g2g4 h2h3 h2h4"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1",
       "a7a6 a7a5 b7b6 b7b5 b8a6 b8c6 c7c6 c7c5 d7d6 d7d5 e7e6 e7e5 f7f6 f7f5 g7g6 g7g5 g8f6 g8h6 h7h6 h7h5"},
      {CapablancaStart,
       "a2a3 a2a4 b1a3 b1c3 b2b3 b2b4 c1b3 c1d3 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h1g3 h1i3 "
       "h2h3 h2h4 i1h3 i1j3 i2i3 i2i4 j2j3 j2j4"},
      {GothicStart,
       "a2a3 a2a4 b1a3 b1c3 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e1d3 e1f3 e2e3 e2e4 f2f3 f2f4 g1f3 g1h3 g2g3 g2g4 "
       "h2h3 h2h4 i1h3 i1j3 i2i3 i2i4 j2j3 j2j4"},
      {"rnabqkbcnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNABQKBCNR b KQkq - 0 1",
       "a7a6 a7a5 b7b6 b7b5 b8a6 b8c6 c7c6 c7c5 c8b6 c8d6 d7d6 d7d5 e7e6 e7e5 f7f6 f7f5 g7g6 g7g5 h7h6 h7h5 "
       "h8g6 h8i6 i7i6 i7i5 i8h6 i8j6 j7j6 j7j5"},
  };
  for (const Case& c : cases) {
    const TPosition pos = Fen(c.fen);
    EXPECT_EQ(LegalMoves(pos, true), Words(c.moves)) << c.fen;
    EXPECT_EQ(LegalMoves(pos, false), Words(c.moves)) << c.fen;
    EXPECT_EQ(Generated(pos, goCastling), Words(c.moves)) << c.fen;
  }
}

TEST(PieceMoves, LinesStepsAndJumps) {
  struct Case {
    const char* fen;
    const char* square;
    std::span<const int> dirs;
    bool slide, own;
    const char* moves;
  };
  const char* rookA1 = "8/8/8/8/8/8/8/R7 w - - 0 1";
  const char* rookA1Wide = "10/10/10/10/10/10/10/R9 w - - 0 1";
  const Case cases[] = {
      {rookA1, "a1", RookDirs, true, false, "a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8 a1b1 a1c1 a1d1 a1e1 a1f1 a1g1 a1h1"},
      {rookA1Wide, "a1", RookDirs, true, false,
       "a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8 a1b1 a1c1 a1d1 a1e1 a1f1 a1g1 a1h1 a1i1 a1j1"},
      {"8/8/8/8/8/8/8/N7 w - - 0 1", "a1", KnightDirs, false, false, "a1b3 a1c2"},
      {"10/10/10/10/10/10/10/9N w - - 0 1", "j1", KnightDirs, false, false, "j1h2 j1i3"},
      {"8/8/8/8/3N4/8/8/8 w - - 0 1", "d4", KnightDirs, false, false, "d4c2 d4b3 d4b5 d4c6 d4e6 d4f5 d4f3 d4e2"},
      // Captures end a line; an own piece stops it before, unless own pieces count.
      {"8/8/8/8/8/2p5/1B6/8 w - - 0 1", "b2", BishopDirs, true, false, "b2a1 b2a3 b2c3 b2c1"},
      {"8/8/8/8/8/2P5/1B6/8 w - - 0 1", "b2", BishopDirs, true, false, "b2a1 b2a3 b2c1"},
      {"8/8/8/8/8/2P5/1B6/8 w - - 0 1", "b2", BishopDirs, true, true, "b2a1 b2a3 b2c3 b2c1"},
      // Side to move decides which pieces are own.
      {"8/8/8/8/8/2P5/1b6/8 b - - 0 1", "b2", BishopDirs, true, false, "b2a1 b2a3 b2c3 b2c1"},
      {"8/8/8/8/8/8/8/K7 w - - 0 1", "a1", RookDirs, false, false, "a1a2 a1b1"},
      {"8/8/8/8/8/8/8/K7 w - - 0 1", "a1", BishopDirs, false, false, "a1b2"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PieceMoves(c.fen, c.square, c.dirs, c.slide, c.own), Words(c.moves)) << c.fen << " " << c.square;
}

TEST(PawnMoves, PushesCapturesPromotions) {
  struct Case {
    const char* fen;
    const char* square;
    bool attacks, own;
    const char* moves;
  };
  const Case cases[] = {
      {"8/8/8/8/8/8/4P3/8 w - - 0 1", "e2", false, false, "e2e3 e2e4"},
      {"8/8/8/8/8/4n3/4P3/8 w - - 0 1", "e2", false, false, ""},  // blocked: no double step either
      {"8/8/8/8/4n3/8/4P3/8 w - - 0 1", "e2", false, false, "e2e3"},
      {"8/8/8/8/8/3n1n2/4P3/8 w - - 0 1", "e2", false, false, "e2e3 e2e4 e2d3 e2f3"},
      {"8/8/8/8/8/4P3/8/8 w - - 0 1", "e3", false, false, "e3e4"},  // no double step off its rank
      {"8/3p4/8/8/8/8/8/8 b - - 0 1", "d7", false, false, "d7d6 d7d5"},
      {"8/8/8/8/8/8/3p4/2N1N3 b - - 0 1", "d2", false, false,
       "d2d1q d2d1r d2d1b d2d1n d2e1q d2e1r d2e1b d2e1n d2c1q d2c1r d2c1b d2c1n"},
      {"8/8/8/8/8/8/3p4/8 b - - 0 1", "d2", false, false, "d2d1q d2d1r d2d1b d2d1n"},
      {"10/10/10/10/10/10/3p6/10 b - - 0 1", "d2", false, false, "d2d1q d2d1r d2d1b d2d1n d2d1a d2d1c"},
      {"3r4/4P3/8/8/8/8/8/8 w - - 0 1", "e7", false, false, "e7e8q e7e8r e7e8b e7e8n e7d8q e7d8r e7d8b e7d8n"},
      {"10/4P5/10/10/10/10/10/10 w - - 0 1", "e7", false, false, "e7e8q e7e8r e7e8b e7e8n e7e8a e7e8c"},
      // Black captures toward the higher file first: the reverse of White's order.
      {"8/8/8/3p4/2N1N3/8/8/8 b - - 0 1", "d5", false, false, "d5d4 d5e4 d5c4"},
      {"8/8/8/8/2n1n3/3P4/8/8 w - - 0 1", "d3", false, false, "d3d4 d3c4 d3e4"},
      // Edge files: the outward diagonal is border.
      {"8/8/8/8/8/8/P7/8 w - - 0 1", "a2", true, false, "a2b3"},
      {"8/8/8/8/8/8/7P/8 w - - 0 1", "h2", true, false, "h2g3"},
      {"10/10/10/10/10/10/9P/10 w - - 0 1", "j2", true, false, "j2i3"},
      // Attack mode: no pushes; empty diagonals count; own pieces only with own.
      {"8/8/8/8/8/3p1P2/4P3/8 w - - 0 1", "e2", true, false, "e2d3"},
      {"8/8/8/8/8/3p1P2/4P3/8 w - - 0 1", "e2", true, true, "e2d3 e2f3"},
      {"8/8/8/8/8/8/4P3/8 w - - 0 1", "e2", true, false, "e2d3 e2f3"},
      {"8/4P3/8/8/8/8/8/8 w - - 0 1", "e7", true, false, "e7d8q e7d8r e7d8b e7d8n e7f8q e7f8r e7f8b e7f8n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PawnMoves(c.fen, c.square, c.attacks, c.own), Words(c.moves)) << c.fen << " " << c.square;
}

TEST(EnPassant, OnlyWhereChessHasOne) {
  struct Case {
    const char* fen;
    const char* square;
    const char* moves;
  };
  const Case cases[] = {
      // The real thing, both colours, both widths.
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5", "e5e6 e5d6"},
      {"4k3/8/8/4Pp2/8/8/8/4K3 w - f6 0 1", "e5", "e5e6 e5f6"},
      {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", "e4", "e4e3 e4d3"},
      {"5k4/10/10/8Pp/10/10/10/5K4 w - j6 0 1", "i5", "i5i6 i5j6"},
      // A pawn beside without the field gives nothing.
      {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", "e5", "e5e6"},
      // The field on the wrong rank for the mover.
      {"4k3/8/8/8/8/8/3P4/4K3 w - e3 0 1", "d2", "d2d3 d2d4"},
      {"4k3/3Pp3/8/8/8/8/8/4K3 b - d6 0 1", "e7", "e7e6 e7e5"},
      {"4k3/8/8/8/3pP3/8/8/4K3 w - d5 0 1", "e4", "e4e5"},
      // No enemy pawn behind the target: a knight, an own pawn, nothing.
      {"4k3/8/8/3nP3/8/8/8/4K3 w - d6 0 1", "e5", "e5e6"},
      {"4k3/8/8/3PP3/8/8/8/4K3 w - d6 0 1", "e5", "e5e6"},
      {"4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1", "e5", "e5e6"},
      {"4k3/8/8/8/3Bp3/8/8/4K3 b - d3 0 1", "e4", "e4e3"},
      // The target occupied: a plain capture or nothing, never twice.
      {"4k3/8/3n4/3pP3/8/8/8/4K3 w - d6 0 1", "e5", "e5e6 e5d6"},
      {"4k3/8/3N4/3pP3/8/8/8/4K3 w - d6 0 1", "e5", "e5e6"},
  };
  for (const Case& c : cases) EXPECT_EQ(PawnMoves(c.fen, c.square), Words(c.moves)) << c.fen;
}

TEST(EnPassant, BogusFieldNeverRemovesAnotherPiece) {
  // The generator does not offer the capture, and a diagonal step onto the
  // empty square played anyway leaves the piece beside it alone.
  struct Case {
    const char* fen;
    const char* move;
    const char* beside;
    char piece;
  };
  const Case cases[] = {
      {"4k3/8/8/3nP3/8/8/8/4K3 w - d6 0 1", "e5d6", "d5", 'n'},
      {"4k3/8/8/3PP3/8/8/8/4K3 w - d6 0 1", "e5d6", "d5", 'P'},
      {"4k3/8/8/8/3Bp3/8/8/4K3 b - d3 0 1", "e4d3", "d4", 'B'},
      {"4k3/8/8/8/8/8/3PR3/4K3 w - e3 0 1", "d2e3", "e2", 'R'},
  };
  for (const Case& c : cases) {
    TPosition pos = Fen(c.fen);
    const Strings legal = LegalMoves(pos, true);
    EXPECT_EQ(std::find(legal.begin(), legal.end(), c.move), legal.end()) << c.fen;
    Cell from = 0, to = 0;
    int kind = 0;
    ASSERT_TRUE(StrToMove(c.move, from, to, kind));
    MakeMove(pos, EncodeMove(from, to, kind));
    EXPECT_EQ(At(pos, c.beside), c.piece) << c.fen;
    EXPECT_EQ(pos.Board[from], EmptyCell) << c.fen;
    EXPECT_EQ(PieceKind(pos.Board[to]), 1) << c.fen;
  }
}

TEST(GenMoves, OptionsAndOrder) {
  // Queen: rook lines then bishop lines; archbishop: jumps then diagonals;
  // chancellor: lines then jumps; king: steps, then castling when asked.
  struct Case {
    const char* fen;
    TGenOptions options;
    const char* moves;
  };
  const Case cases[] = {
      {"8/8/8/8/8/1P6/PQ6/KR6 w - - 0 1", 0,
       "a2a3 a2a4 b1c1 b1d1 b1e1 b1f1 b1g1 b1h1 b2c2 b2d2 b2e2 b2f2 b2g2 b2h2 b2a3 b2c3 b2d4 b2e5 b2f6 b2g7 b2h8 "
       "b2c1 b3b4"},
      {"10/10/10/10/10/10/10/A9 w - - 0 1", 0, "a1b3 a1c2 a1b2 a1c3 a1d4 a1e5 a1f6 a1g7 a1h8"},
      {"10/10/10/10/10/10/P9/C9 w - - 0 1", 0, "a1b1 a1c1 a1d1 a1e1 a1f1 a1g1 a1h1 a1i1 a1j1 a1b3 a1c2 a2a3 a2a4"},
      {"10/10/10/10/10/10/P9/C9 w - - 0 1", goOwnPieces,
       "a1a2 a1b1 a1c1 a1d1 a1e1 a1f1 a1g1 a1h1 a1i1 a1j1 a1b3 a1c2 a2a3 a2a4"},
      {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", goCastling,
       "a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8 a1b1 a1c1 a1d1 e1d1 e1e2 e1f1 e1d2 e1f2 e1h1 e1a1 h1g1 h1f1 h1h2 h1h3 "
       "h1h4 h1h5 h1h6 h1h7 h1h8"},
      {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", 0,
       "a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8 a1b1 a1c1 a1d1 e1d1 e1e2 e1f1 e1d2 e1f2 h1g1 h1f1 h1h2 h1h3 h1h4 h1h5 "
       "h1h6 h1h7 h1h8"},
      // Own pieces as destinations: the king protects its neighbours.
      {"8/8/8/8/8/8/PP6/KN6 w - - 0 1", goOwnPieces | goPawnAttacks, "a1a2 a1b1 a1b2 a2b3 b1a3 b1c3 b1d2 b2a3 b2c3"},
  };
  for (const Case& c : cases) EXPECT_EQ(Generated(Fen(c.fen), c.options), Words(c.moves)) << c.fen;
}

// Every move list keeps the append rule: a full list drops what comes
// after, and filtering keeps the order.
TEST(MoveList, AppendRuleAndKeepIf) {
  TFixedList<TMove, 3> list;
  for (TMove m : {5u, 6u, 7u, 8u}) list.Add(m);
  EXPECT_EQ(std::vector<TMove>(list.begin(), list.end()), (std::vector<TMove>{5, 6, 7}));
  list.KeepIf([](TMove m) { return m != 6; });
  EXPECT_EQ(std::vector<TMove>(list.begin(), list.end()), (std::vector<TMove>{5, 7}));
  list.Add(9);
  EXPECT_EQ(list.Size(), 3);
  list.Clear();
  EXPECT_TRUE(list.Empty());
}

TEST(GenMoves, AppendsBehindTheCountAndRespectsCapacity) {
  const TPosition pos = Fen(OrthodoxStart);
  std::array<TMove, MaxMoves> moves;
  moves.fill(0xDEADBEEF);
  int count = 3;
  GenMoves(moves, count, pos, 0);
  EXPECT_EQ(count, 23);
  EXPECT_EQ(moves[2], 0xDEADBEEFu);
  EXPECT_EQ(MoveToStr(moves[3]), "a2a3");

  // A full buffer is left alone by every routine.
  std::array<TMove, 8> small;
  small.fill(1);
  int full = 8;
  GenMoves(small, full, pos, goCastling);
  GenPieceMoves(small, full, pos, Sq("b1"), PieceSteps[Kind::Knight].Sets[0], 0);
  GenPawnMoves(small, full, pos, Sq("e2"), WhitePawnDirs, 0);
  GenCastling(small, full, Fen("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1"), Sq("e1"));
  EXPECT_EQ(full, 8);
  for (TMove m : small) EXPECT_EQ(m, 1u);

  // A short buffer keeps the first moves in order.
  int part = 0;
  GenMoves(small, part, pos, 0);
  EXPECT_EQ(part, 8);
  EXPECT_EQ(Texts(small.data(), part), Words("a2a3 a2a4 b1a3 b1c3 b2b3 b2b4 c2c3 c2c4"));
}

TEST(GenMoves, BorderCellsAndNonPiecesProduceNothing) {
  // A placement whose ranks are short leaves border cells: pieces treat them as the edge.
  EXPECT_EQ(Generated(Fen("8/8/8/8/8/8/8/R2 w - - 0 1"), 0), Words("a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8 a1b1 a1c1"));
  EXPECT_EQ(Generated(Fen("1/1/1/1/1/1/1/R2 w - - 0 1"), 0), Words("a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8 a1b1 a1c1"));
  EXPECT_EQ(Generated(Fen("1/1/1/1/1/1/1/N2 w - - 0 1"), 0), Strings{});
  EXPECT_EQ(Generated(Fen("8/8/8/8/8/8/8/8 w - - 0 1"), 0), Strings{});
  EXPECT_EQ(Generated(Fen("rnbqkbnr/8/8/8/8/8/8/8 w - - 0 1"), 0), Strings{});
}

// The search asks for moves without options through a faster path: it must
// give the list with castling asked for, less the castling moves, in order.
TEST(GenMoves, WithoutOptionsIsTheListLessCastling) {
  std::mt19937 rng(20261214);
  for (const char* start : {OrthodoxStart, CapablancaStart, GothicStart}) {
    for (int game = 0; game < 20; ++game) {
      TPosition pos = Fen(start);
      TMoveList legal;
      for (int ply = 0; ply < 100; ++ply) {
        std::vector<std::string> expected;
        std::array<TMove, MaxMoves> all;
        int count = 0;
        GenMoves(all, count, pos, goCastling);
        for (int i = 0; i < count; ++i)
          if (!IsCastlingMove(pos, all[i])) expected.push_back(MoveToStr(all[i]));
        ASSERT_EQ(Generated(pos, 0), expected) << WriteFEN(pos);
        GenLegalMoves(legal, pos, true);
        if (legal.Empty()) break;
        MakeMove(pos, legal[rng() % static_cast<unsigned>(legal.Count)]);
      }
    }
  }
}
