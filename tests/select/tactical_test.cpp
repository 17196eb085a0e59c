// Single-move scores and exchange values, the same through the literal
// reference search and the fast one the choice runs.
#include <gtest/gtest.h>

#include "chess/makemove.h"
#include "chess/variants.h"
#include "reference/staged.h"
#include "select/rootsearch.h"
#include "select/select_support.h"

namespace {

const TReferenceSearch BothModes[] = {TReferenceSearch::Literal, TReferenceSearch::Fast};

std::string ModeName(TReferenceSearch mode) { return mode == TReferenceSearch::Literal ? "literal" : "fast"; }

struct TScoreCase {
  const char* Fen;
  const char* Move;
  std::int32_t Score;
  const char* Why;
};

TEST(TacticalScore, SpecialScoresOfTheWorkedExamples) {
  const TScoreCase cases[] = {
      {"k3r3/8/8/8/8/8/4R3/4K3 w - - 0 1", "e2d2", ScoreMin, "leaves the own king capturable"},
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", ScoreMax, "mate"},
      {"k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", "c1c7", 0, "stalemate"},
      {"1r4k1/8/8/8/8/8/6PP/R6K w - - 0 1", "a1a2", ScoreMin + 1, "the reply b8b1 mates"},
  };
  for (const TScoreCase& c : cases) {
    const TPosition pos = Fen(c.Fen);
    for (TReferenceSearch mode : BothModes)
      EXPECT_EQ(ReferenceTactical(pos, FindMove(pos, c.Move), mode), c.Score)
          << c.Fen << " " << c.Move << " (" << c.Why << ", " << ModeName(mode) << ")";
  }
}

TEST(TacticalScore, MaterialScoresOfSmallPositions) {
  const TScoreCase cases[] = {
      // The queen takes a pawn that a pawn defends and is taken back.
      {"4k3/8/4p3/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", -100,
       "queen takes a defended pawn: exd5 leaves a pawn against nothing"},
      // An undefended pawn is won.
      {"4k3/8/8/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", 900, "queen takes a free pawn"},
      // Quiet moves in a balanced position keep the balance.
      {OrthodoxStartFEN.data(), "e2e4", 0, "start position"},
      {OrthodoxStartFEN.data(), "g1f3", 0, "start position"},
      // A hanging knight is taken by the rook as a reply, and nothing takes back.
      {"4k3/8/8/8/8/8/r7/N3K3 w - - 0 1", "e1d1", -500, "the knight stays en prise: Rxa1"},
  };
  for (const TScoreCase& c : cases) {
    const TPosition pos = Fen(c.Fen);
    for (TReferenceSearch mode : BothModes)
      EXPECT_EQ(ReferenceTactical(pos, FindMove(pos, c.Move), mode), c.Score)
          << c.Fen << " " << c.Move << " (" << c.Why << ", " << ModeName(mode) << ")";
  }
}

TEST(MaterialBalance, CountsForTheSideToMove) {
  EXPECT_EQ(MaterialBalance(Fen(OrthodoxStartFEN)), 0);
  EXPECT_EQ(MaterialBalance(Fen(CapablancaStartFEN)), 0);
  EXPECT_EQ(MaterialBalance(Fen(OrthodoxStartFEN)), 0);
  EXPECT_EQ(MaterialBalance(Fen("rnbqkbnr/pppppppp/8/8/8/3Q4/PPPPPPPP/RNBQKBNR w KQkq - 0 1")), 900);
  EXPECT_EQ(MaterialBalance(Fen("rnbqkbnr/pppppppp/8/8/8/3Q4/PPPPPPPP/RNBQKBNR b KQkq - 0 1")), -900);
  // Every piece value once, kings count nothing; the j-file counts on 10 files.
  EXPECT_EQ(MaterialBalance(Fen("k9/10/10/10/10/10/10/PNBRACQK2 w - - 0 1")), 100 + 300 + 325 + 500 + 700 + 850 + 900);
  EXPECT_EQ(MaterialBalance(Fen("k8c/10/10/10/10/10/10/K9 w - - 0 1")), -850);
}

TEST(ExchangeScore, EachSideMayStopCapturing) {
  struct TCase {
    const char* Fen;  // a piece of the side not to move has just captured on Cell
    const char* Cell;
    std::int32_t Score;
  };
  const TCase cases[] = {
      // The white queen has taken on d5; the pawn e6 takes it back.
      {"4k3/8/4p3/3Q4/8/8/8/4K3 b - - 0 1", "d5", 100},
      // The white pawn has taken on d5; taking back with the queen would lose
      // her to the pawn c4, so Black stands pat.
      {"3qk3/8/8/3P4/2P5/8/8/4K3 b - - 0 1", "d5", 900 - 200},
      // Nothing can take back.
      {"4k3/8/8/3Q4/8/8/8/4K3 b - - 0 1", "d5", -900},
      // The white king has taken on d5 next to the black rook's line: the rook
      // takes the king, which is worth nothing.
      {"3rk3/8/8/3K4/8/8/8/8 b - - 0 1", "d5", 500},
      // A capture that leaves the capturer's own king attacked is not made:
      // the e-pawn is pinned by the rook.
      {"4k3/8/4p3/3Q4/8/8/8/4R1K1 b - - 0 1", "d5", 100 - 500 - 900},
  };
  for (const TCase& c : cases) {
    const TPosition pos = Fen(c.Fen);
    const Cell cell = CellOf(c.Cell[0] - 'a', c.Cell[1] - '1');
    for (TReferenceSearch mode : BothModes)
      EXPECT_EQ(ReferenceExchange(pos, cell, mode), c.Score) << c.Fen << " (" << ModeName(mode) << ")";
  }
}

TEST(ExchangeScore, FollowsPromotingCaptures) {
  // The black rook has taken on b8; the pawn a7 takes back, promoting. Every
  // promoted piece is taken by the knight d7, which leaves White a pawn and a
  // rook poorer than the knight: -300, better than standing pat at -700.
  const TPosition pos = Fen("1r2k3/P2n4/8/8/8/8/8/4K3 w - - 0 1");
  for (TReferenceSearch mode : BothModes) EXPECT_EQ(ReferenceExchange(pos, CellOf(1, 7), mode), -300) << ModeName(mode);
  // Without the knight the queen promotion stays: -700 + 500 + 800.
  const TPosition free = Fen("1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1");
  for (TReferenceSearch mode : BothModes) EXPECT_EQ(ReferenceExchange(free, CellOf(1, 7), mode), 900) << ModeName(mode);
}

}  // namespace
