// Standard algebraic notation of every kind of move, on 8 and 10 files.
#include "chess/san.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "chess/fen.h"
#include "chess/legal.h"
#include "chess/movegen.h"

namespace {

// The SAN of the legal move whose string (castling as king onto rook) is move.
std::string San(const char* fen, const std::string& move) {
  const TPosition pos = PositionFromFEN(fen);
  std::array<TMove, MaxMoves> legal;
  const int count = GenLegalMoves(legal, pos, true);
  for (int i = 0; i < count; ++i)
    if (MoveToStr(legal[i]) == move) return MoveSAN(pos, legal[i], std::span(legal.data(), count));
  return "(not legal)";
}

}  // namespace

TEST(MoveSAN, EveryKindOfMove) {
  struct Case {
    const char* fen;
    const char* move;
    const char* san;
  };
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1f3", "Nf3"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4", "e4"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1h1", "O-O"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1a1", "O-O-O"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a8", "Rxa8+"},
      // A castling that gives check.
      {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1h1", "O-O+"},
      // Twins: by file, by rank, by square.
      {"4k3/8/8/8/8/8/8/1N1NK3 w - - 0 1", "b1c3", "Nbc3"},
      {"4k3/R7/8/8/8/8/8/R3K3 w - - 0 1", "a1a4", "R1a4"},
      {"7k/8/8/8/2Q1Q3/8/2Q5/K7 w - - 0 1", "c4d3", "Qc4d3"},
      // A pinned twin cannot move, so it needs no disambiguation.
      {"4k3/4r3/8/8/8/8/4N3/2N1K3 w - - 0 1", "c1d3", "Nd3"},
      // Pawns: capture, en passant, promotion with check and mate.
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5e6", "e6"},
      {"7k/1P6/8/8/8/8/8/6K1 w - - 0 1", "b7b8q", "b8=Q+"},
      {"k7/2P5/1K6/8/8/8/8/8 w - - 0 1", "c7c8q", "c8=Q#"},
      {"k7/8/1K6/8/8/8/8/7R w - - 0 1", "h1h8", "Rh8#"},
      // The compound pieces and castling on 10 files.
      {"4k5/1P8/10/10/10/10/10/4K5 w - - 0 1", "b7b8a", "b8=A"},
      {"r4k3r/10/10/10/10/10/10/R4K3R w KQkq - 0 1", "f1j1", "O-O"},
      {"rnabqkbcnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNABQKBCNR w KQkq - 0 1", "c1d3", "Ad3"},
      {"rnabqkbcnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNABQKBCNR w KQkq - 0 1", "h1i3", "Ci3"},
      {"k9/10/1K8/10/10/10/10/9C w - - 0 1", "j1j8", "Cj8#"},
      // Chess960: the king that stays on its square still castles.
      {"1r4kr/8/8/8/8/8/8/1R4KR w BHbh - 0 1", "g1h1", "O-O"},
  };
  for (const Case& c : cases) EXPECT_EQ(San(c.fen, c.move), c.san) << c.fen << " " << c.move;
}

TEST(CastlingSideOf, OnlyAKingOntoItsOwnRook) {
  const TPosition pos = PositionFromFEN("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  Cell from = 0, to = 0;
  int kind = 0;
  const auto side = [&](const char* move) {
    StrToMove(move, from, to, kind);
    return CastlingSideOf(pos, EncodeMove(from, to, kind));
  };
  EXPECT_EQ(side("e1h1"), TCastlingSide::King);
  EXPECT_EQ(side("e1a1"), TCastlingSide::Queen);
  EXPECT_EQ(side("e1f1"), TCastlingSide::None);
  EXPECT_EQ(side("a1a8"), TCastlingSide::None);
}
