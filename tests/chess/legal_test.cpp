// The check test, legal moves, and crowded boards whose move lists run far
// past a couple of hundred entries, judged against the reference generator.
#include "chess/legal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "chess/attack.h"
#include "chess/kings.h"
#include "chess/makemove.h"
#include "chess/movegen.h"
#include "chess_test_util.h"
#include "reference_moves.h"

using namespace chesstest;

namespace {

using Strings = std::vector<std::string>;

reference::Options RefOptions(TGenOptions options) {
  reference::Options o;
  o.Castling = (options & goCastling) != 0;
  o.PawnAttacks = (options & goPawnAttacks) != 0;
  o.OwnPieces = (options & goOwnPieces) != 0;
  return o;
}

// Compares everything the engine says about pos with the reference generator.
void ExpectAgreesWithReference(const TPosition& pos, const std::string& what) {
  const reference::Board ref = reference::FromPosition(pos);
  for (TGenOptions options :
       {TGenOptions{0}, goCastling, goPawnAttacks, TGenOptions{goPawnAttacks | goOwnPieces}, goOwnPieces}) {
    ASSERT_EQ(Generated(pos, options), reference::Texts(reference::Generate(ref, RefOptions(options))))
        << what << " options " << options;
  }
  EXPECT_EQ(InCheck(pos), reference::KingAttacked(ref, pos.BlackToMove)) << what;
  for (bool castling : {true, false}) {
    const Strings expected = reference::Texts(reference::Legal(ref, castling));
    TMoveList legal;
    GenLegalMoves(legal, pos, castling);
    ASSERT_EQ(Texts(legal.begin(), legal.Count), expected) << what << " castling " << castling;
    ASSERT_EQ(LegalMoves(pos, castling), expected) << what << " castling " << castling;
  }
  std::array<TMove, MaxMoves> pseudo;
  int count = 0;
  GenMoves(pseudo, count, pos, goCastling);
  for (int i = 0; i < count; i++) {
    const std::string text = MoveToStr(pseudo[i]);
    const reference::Move m{FileOf(MoveFrom(pseudo[i])), RankOf(MoveFrom(pseudo[i])), FileOf(MoveTo(pseudo[i])),
                            RankOf(MoveTo(pseudo[i])), text.size() == 5 ? text[4] : '\0'};
    EXPECT_EQ(LeavesKingAttacked(pos, pseudo[i]), reference::KingAttacked(reference::Play(ref, m), pos.BlackToMove))
        << what << " " << text;
  }
  // The attack test on every square not held by the attacking side.
  for (bool byBlack : {false, true})
    for (int file = 0; file < ref.Files; file++)
      for (int rank = 0; rank < 8; rank++) {
        if (reference::IsSide(ref.At(file, rank), byBlack)) continue;
        EXPECT_EQ(IsCellAttacked(pos, CellOf(file, rank), byBlack), reference::Attacked(ref, file, rank, byBlack))
            << what << " " << SquareName(file, rank) << " by " << (byBlack ? "black" : "white");
      }
}

// A random placement: any piece on any square, pawns on the edge ranks too.
TPosition RandomPosition(std::mt19937& rng, int files, int density) {
  static const std::string pieces = "PPPPNNBBRRAACQKpppppnnbbrraacqk";
  std::string placement;
  for (int rank = 7; rank >= 0; rank--) {
    for (int file = 0; file < files; file++) {
      if (static_cast<int>(rng() % 100) < density) {
        char c = pieces[rng() % pieces.size()];
        if (files == 8 && (PieceKind(c) == Kind::Archbishop || PieceKind(c) == Kind::Chancellor))
          c = c == 'A' || c == 'C' ? 'Q' : 'q';
        placement += c;
      } else {
        placement += '1';
      }
    }
    if (rank > 0) placement += '/';
  }
  TPosition pos = Fen(placement + (rng() % 2 ? " b" : " w") + " - - 0 1");
  // Rights only where they can come from a FEN: one king of that colour on
  // its home rank; the named rook may be missing.
  for (int side = 0; side < 2; side++) {
    const char king = side == 0 ? 'K' : 'k';
    const int home = side == 0 ? 0 : 7;
    int kings = 0, kingFile = -1;
    for (int file = 0; file < files; file++)
      for (int rank = 0; rank < 8; rank++)
        if (pos.Board[CellOf(file, rank)] == king) {
          kings++;
          if (rank == home) kingFile = file;
        }
    if (kings != 1 || kingFile < 0) continue;
    if (kingFile + 1 < files && rng() % 3) pos.CastlingFiles[2 * side] = kingFile + 1 + rng() % (files - kingFile - 1);
    if (kingFile > 0 && rng() % 3) pos.CastlingFiles[2 * side + 1] = rng() % kingFile;
  }
  if (rng() % 3) SetEnPassantText(pos, SquareName(rng() % files, rng() % 2 ? (pos.BlackToMove ? 2 : 5) : rng() % 8));
  return pos;
}

}  // namespace

TEST(InCheck, Cases) {
  struct Case {
    const char* fen;
    bool check;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", false},
      {"8/8/8/8/8/8/8/R7 w - - 0 1", false},    // no king of the side to move
      {"4k3/8/8/8/8/8/8/R7 b - - 0 1", false},  // a rook on another line
      {"r3k3/8/8/8/8/8/8/4K3 b - - 0 1", false},
      {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", true},
      {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", true},   // pawn diagonal
      {"4k3/8/8/8/8/8/4p3/4K3 w - - 0 1", false},  // pawn in front gives no check
      {"4k3/8/8/8/8/8/4P3/4K3 b - - 0 1", false},
      {"4k3/3P4/8/8/8/8/8/4K3 b - - 0 1", true},
      {"4k3/8/8/8/8/3n4/8/4K3 w - - 0 1", true},
      {"4k3/8/8/8/8/8/8/r2NK3 w - - 0 1", false},       // blocked line
      {"5k4/10/10/10/10/4a5/10/5K4 w - - 0 1", true},   // archbishop jump
      {"5k4/10/10/10/10/10/2c7/5K4 w - - 0 1", false},  // chancellor: no diagonal
      {"5k4/10/10/10/10/6c3/10/5K4 w - - 0 1", true},   // chancellor jump
      {"5k4/10/10/10/10/10/10/c4K4 w - - 0 1", true},   // chancellor line
      {"5k4/10/10/10/10/10/10/5K3b w - - 0 1", false},
      {"5k4/10/10/10/10/10/9b/5K4 w - - 0 1", false},
      {"5k4/10/10/10/10/10/10/5Kk3 w - - 0 1", true},  // king next to king
      // Two kings of the side to move: any one attacked is check.
      {"4k3/8/8/8/8/8/8/K3K2r w - - 0 1", true},
      {"4k3/8/8/8/8/8/8/K2BK2r w - - 0 1", true},
      {"4k3/8/8/8/8/8/8/KR3K1b w - - 0 1", false},
  };
  for (const Case& c : cases) {
    const TPosition pos = Fen(c.fen);
    EXPECT_EQ(InCheck(pos), c.check) << c.fen;
    EXPECT_EQ(InCheck(pos), reference::KingAttacked(reference::FromPosition(pos), pos.BlackToMove)) << c.fen;
  }
}

// The one king finder reads the board a file (eight cells) at a time: kings
// on the first and last rank of a file, on file j, several or none, and
// letters that are no king of that colour.
TEST(KingFinder, CountsAndLastKingOnEveryEdgeOfTheArea) {
  struct Case {
    const char* fen;
    bool black;
    int count;
    const char* last;  // "" for none
  };
  const Case cases[] = {
      {"K7/8/8/8/8/8/8/7k w - - 0 1", false, 1, "a8"},
      {"K7/8/8/8/8/8/8/7k w - - 0 1", true, 1, "h1"},
      {"k9/10/10/10/10/10/10/9K w - - 0 1", false, 1, "j1"},
      {"9k/10/10/10/10/10/10/K9 w - - 0 1", true, 1, "j8"},
      {"4k3/8/8/8/8/8/8/K3K2K w - - 0 1", false, 3, "h1"},
      {"K7/8/8/8/8/8/8/K7 w - - 0 1", false, 2, "a8"},
      {"8/8/8/8/8/8/8/R7 w - - 0 1", false, 0, ""},
      {"4Q3/8/8/8/8/8/8/q3k3 w - - 0 1", false, 0, ""},
  };
  for (const Case& c : cases) {
    const TKings kings = FindKings(Fen(c.fen), c.black);
    EXPECT_EQ(kings.Count, c.count) << c.fen;
    EXPECT_EQ(kings.Last, c.count == 0 ? -1 : Sq(c.last)) << c.fen;
  }
}

// Any king of a colour under attack counts, whichever the finder meets first.
TEST(KingFinder, AnyKingAttackedLooksAtEveryKing) {
  struct Case {
    const char* fen;
    bool black;
    bool attacked;
  };
  const Case cases[] = {
      {"k6K/8/8/8/8/8/7r/K7 w - - 0 1", false, true},   // only the last king (h8)
      {"k6K/7B/8/8/8/8/7r/K7 w - - 0 1", false, false},  // its line blocked
      {"7k/8/8/8/8/8/R7/k6K w - - 0 1", true, true},     // only the first king (a1)
      {"r6k/8/8/8/8/8/8/k6K w - - 0 1", true, false},
      {"9k/10/10/10/10/10/10/R8k w - - 0 1", true, true},  // a king on j1
      {"8/8/8/8/8/8/8/R7 w - - 0 1", false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AnyKingAttacked(Fen(c.fen), c.black), c.attacked) << c.fen << (c.black ? " black" : " white");
}

TEST(LegalMoves, MateStalemateAndCastlingSwitch) {
  // Mate and stalemate give an empty list.
  EXPECT_TRUE(LegalMoves(Fen("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3"), true).empty());
  EXPECT_TRUE(LegalMoves(Fen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"), true).empty());
  EXPECT_TRUE(LegalMoves(Fen("k9/2Q7/1K8/10/10/10/10/10 b - - 0 1"), true).empty());
  // Without castling the king never lands on its own rook.
  const TPosition pos = Fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  const Strings with = LegalMoves(pos, true);
  const Strings without = LegalMoves(pos, false);
  EXPECT_NE(std::find(with.begin(), with.end(), "e1h1"), with.end());
  EXPECT_NE(std::find(with.begin(), with.end(), "e1a1"), with.end());
  EXPECT_EQ(std::find(without.begin(), without.end(), "e1h1"), without.end());
  EXPECT_EQ(std::find(without.begin(), without.end(), "e1a1"), without.end());
  EXPECT_EQ(with.size(), without.size() + 2);
  // A pinned piece may not leave its line.
  EXPECT_EQ(LegalMoves(Fen("4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1"), true), Words("e1d1 e1f1 e1d2 e1f2"));
  EXPECT_EQ(LegalMoves(Fen("4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1"), true),
            Words("e1d1 e1f1 e1d2 e1f2 e2e3 e2e4 e2e5 e2e6 e2e7"));
}

TEST(LegalMoves, CastlingOutOfAnOpenedLineIsRemoved) {
  // Before castling the black rook's line ends at b1; afterwards the king on c1 stands in it.
  const TPosition pos = Fen("4k3/8/8/8/8/8/8/rR3K2 w B - 0 1");
  EXPECT_EQ(Generated(pos, goCastling).back(), "f1b1");
  const Strings legal = LegalMoves(pos, true);
  EXPECT_EQ(std::find(legal.begin(), legal.end(), "f1b1"), legal.end());
}

TEST(CrowdedBoards, CompleteListsInOrder) {
  // Far more than 200 pseudo-legal moves; lists must be complete and in order.
  const char* fens[] = {
      "QQQQQQQQQQ/10/10/10/4K5/10/10/10 w - - 0 1",
      "Q1Q1Q1Q1Q1/10/1Q1Q1Q1Q1Q/10/Q1Q1Q1Q1Q1/10/1Q1Q1Q1Q1Q/K8k w - - 0 1",
      "q1q1q1q1q1/10/1q1q1q1q1q/10/q1q1q1q1q1/10/1q1q1q1q1q/K8k b - - 0 1",
      "C1A1C1A1C1/10/1A1C1Q1C1A/10/C1A1K1A1C1/10/1A1C1Q1C1A/9k w - - 0 1",
      "Q1Q1Q1Q1/8/1Q1Q1Q1Q/8/Q1Q1K1Q1/8/1Q1Q1Q1Q/7k w - - 0 1",
      // 80 pieces: every square taken.
      "QqQqQqQqQq/qQqQqQqQqQ/QqQqQqQqQq/qQqQqQqQqQ/QqQqQKQqQq/qQqQqQqkqQ/QqQqQqQqQq/qQqQqQqQqQ w - - 0 1",
      "QqQqQqQqQq/qQqQqQqQqQ/QqQqQqQqQq/qQqQqQqQqQ/QqQqQKQqQq/qQqQqQqkqQ/QqQqQqQqQq/qQqQqQqQqQ b - - 0 1",
      "CaCaCaCaCa/aCaCaCaCaC/PpPpPpPpPp/pPpPpPpPpP/AcAcAcAcAc/cAcAcAcAcA/RrRrRrRrRr/rRKRrRrRkR w - - 0 1",
      "CcCcCcCcCc/cCcCcCcCcC/CcCcCcCcCc/cCcCcCcCcC/CcCcCKCcCc/cCcCcCcCkC/CcCcCcCcCc/cCcCcCcCcC w - - 0 1",
      // Promotions multiply: ten pawns on the seventh rank of a 10x8 board.
      "10/PPPPPPPPPP/10/10/4K5/10/pppppppppp/9k w - - 0 1",
      "10/PPPPPPPPPP/10/10/4K5/10/pppppppppp/9k b - - 0 1",
  };
  for (const char* fen : fens) {
    const TPosition pos = Fen(fen);
    const reference::Board ref = reference::FromPosition(pos);
    const Strings expected = reference::Texts(reference::Generate(ref, {}));
    const Strings generated = Generated(pos, 0);
    EXPECT_EQ(generated.size(), expected.size()) << fen;
    EXPECT_EQ(generated, expected) << fen;
    ExpectAgreesWithReference(pos, fen);
  }
  EXPECT_GT(Generated(Fen(fens[1]), 0).size(), 250u);
  EXPECT_GT(LegalMoves(Fen(fens[8]), true).size(), 300u);  // 80 pieces
}

TEST(CrowdedBoards, NoCheckIsMissedBehindManyMoves) {
  // Fifteen queens of the other side spread over the board give it hundreds
  // of moves; the king sits behind a wall of its own pieces, so only a knight
  // standing late in the board walk can reach it.
  struct Case {
    const char* fen;
    bool check;
  };
  const Case cases[] = {
      {"q1q1q1q1q1/10/1q1q1q1q1q/10/q1q1q1q1q1/10/8PP/k7BK w - - 0 1", false},
      {"q1q1q1q1q1/10/1q1q1q1q1q/10/q1q1q1q1q1/8n1/8PP/k7BK w - - 0 1", true},
      {"q1q1q1q1q1/10/1q1q1q1q1q/10/q1q1q1q1q1/10/7nPP/k7BK w - - 0 1", true},
      {"q1q1q1q1q1/10/1q1q1q1q1q/10/q1q1q1q1q1/6n3/8PP/k7BK w - - 0 1", false},
      {"K7bk/8pp/10/Q1Q1Q1Q1Q1/10/1Q1Q1Q1Q1Q/10/Q1Q1Q1Q1Q1 b - - 0 1", false},
      {"K7bk/8pp/8N1/Q1Q1Q1Q1Q1/10/1Q1Q1Q1Q1Q/10/Q1Q1Q1Q1Q1 b - - 0 1", true},
      // Without the wall the queens check at once, wherever they stand in the walk.
      {"q1q1q1q1q1/10/1q1q1q1q1q/10/q1q1q1q1q1/10/1q1q1q1q1q/k8K w - - 0 1", true},
  };
  for (const Case& c : cases) {
    const TPosition pos = Fen(c.fen);
    TPosition other = pos;
    other.BlackToMove = !other.BlackToMove;
    EXPECT_GT(Generated(other, 0).size(), 200u) << c.fen;
    EXPECT_EQ(InCheck(pos), c.check) << c.fen;
    ExpectAgreesWithReference(pos, c.fen);
  }
}

TEST(CrowdedBoards, LegalMovesBehindHundredsOfIllegalOnes) {
  // Double check by a rook and a knight: only the king may move, and it
  // comes last in the walk, after hundreds of queen moves that all leave it attacked.
  const TPosition pos = Fen("Q1Q1Q1Q1kr/10/1Q1Q1Q1Q2/10/Q1Q1Q1Q3/10/1Q1Q1Q1n2/9K w - - 0 1");
  EXPECT_GT(Generated(pos, 0).size(), 200u);
  EXPECT_TRUE(InCheck(pos));
  EXPECT_EQ(LegalMoves(pos, true), Words("j1i1 j1i2"));
  ExpectAgreesWithReference(pos, "double check");
}

TEST(CrowdedBoards, RandomPlacementsAgreeWithTheReference) {
  std::mt19937 rng(20240607);
#if ORVANE_SANITIZED
  const int rounds = 2000;
#else
  const int rounds = 20000;
#endif
  for (int i = 0; i < rounds; i++) {
    const int files = i % 2 ? 10 : 8;
    const int density = i % 5 == 4 ? 100 : static_cast<int>(10 + rng() % 70);
    const TPosition pos = RandomPosition(rng, files, density);
    ExpectAgreesWithReference(pos, "round " + std::to_string(i) + "\n" + BoardText(pos));
    if (HasFailure()) break;
  }
}
