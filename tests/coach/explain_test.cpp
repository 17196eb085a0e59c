// The coach's judgements on small positions: one per reason it gives, on
// 8 and 10 files, each checked for class, better move and sentence.
#include "coach/explain.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "chess/fen.h"
#include "chess/notation.h"
#include "chess/variants.h"
#include "coach/line.h"
#include "select/score.h"

namespace {

TMove Move(const TPosition& pos, const char* text, const char* variant) {
  const std::optional<TMove> move = FindInterfaceMove(pos, text, variant);
  EXPECT_TRUE(move.has_value()) << text;
  return move.value_or(0);
}

struct TMoveCase {
  const char* Variant;
  const char* Fen;
  const char* Played;
  TMoveClass Class;
  const char* Better;  // SAN, "" when the move is the best
  const char* Reason;
};

}  // namespace

TEST(ExplainMove, EveryReasonInEveryBoardWidth) {
  const TMoveCase cases[] = {
      // The king walks away from its knight.
      {"chess", "k7/8/5n2/6B1/8/8/8/4K3 b - - 0 1", "a8b7", TMoveClass::Blunder, "",
       "leaves the knight on f6 to be taken: Bxf6"},
      {"chess", "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", "d2d3",
       TMoveClass::Blunder, "Qxf7#", "misses mate in one: Qxf7#"},
      {"chess", "rnbqkbnr/pppp1ppp/8/4p3/8/5P2/PPPPP1PP/RNBQKBNR w KQkq - 0 2", "g2g4", TMoveClass::Blunder, "",
       "allows mate in one: ...Qh4#"},
      // The rook on d1 is taken, the bishop takes the knight back.
      {"chess", "6k1/8/8/8/8/8/1n2B3/3R2K1 w - - 0 1", "g1h1", TMoveClass::Mistake, "",
       "loses the exchange: ...Nxd1"},
      {"chess", "4k3/8/8/4p3/8/5N2/8/4K3 w - - 0 1", "e1d2", TMoveClass::Inaccuracy, "Nxe5",
       "misses the free pawn on e5: Nxe5"},
      // The bishop takes the rook the pawn would take for free, and leaves the
      // knight it guarded: the move did not miss the rook, it kept less.
      {"chess", "k5r1/8/8/4r3/3P4/8/2K4B/6N1 w - - 0 1", "h2e5", TMoveClass::Blunder, "dxe5",
       "wins less than the better line, which wins the free rook on e5: dxe5; after this move ...Rxg1 takes the "
       "knight on g1"},
      // A queen that takes a defended knight.
      {"chess", "4k3/8/4p3/3n4/8/8/3Q4/4K3 w - - 0 1", "d2d5", TMoveClass::Blunder, "",
       "loses the queen for a knight: ...exd5"},
      {"fischerandom", "k7/8/5n2/6B1/8/8/8/1R2K2R b - - 0 1", "f6d5", TMoveClass::Best, "", ""},
      {"capablanca", "a3k5/10/10/10/10/10/10/R3K5 w - - 0 1", "e1d2", TMoveClass::Blunder, "Rxa8+",
       "misses the free archbishop on a8: Rxa8+"},
      {"gothic", "4k5/10/10/3c6/4P5/10/10/4K5 b - - 0 1", "e8f7", TMoveClass::Blunder, "",
       "leaves the chancellor on d5 to be taken: exd5"},
      // The chancellor takes a defended pawn.
      {"caparandom", "4k5/10/3p6/4p5/10/10/10/K3C5 w - - 0 1", "e1e5", TMoveClass::Blunder, "",
       "loses the chancellor for a pawn: ...dxe5"},
  };
  for (const TMoveCase& c : cases) {
    SCOPED_TRACE(std::string(c.Variant) + " " + c.Fen + " " + c.Played);
    const TPosition pos = PositionFromFEN(c.Fen);
    const TExplanation judged = ExplainMove(pos, Move(pos, c.Played, c.Variant));
    EXPECT_EQ(ClassName(judged.Class), ClassName(c.Class));
    if (*c.Better != '\0') {
      ASSERT_NE(judged.Better, 0u);
      EXPECT_EQ(LineSANs(pos, {judged.Better}).front(), c.Better);
    }
    EXPECT_EQ(judged.Reason, c.Reason);
  }
}

TEST(ExplainHint, NamesOrvanesMoveAndWhatItDoes) {
  struct Case {
    const char* Fen;
    const char* Move;  // SAN
    const char* Reason;
  };
  const Case cases[] = {
      {"4k3/8/8/4p3/8/5N2/8/4K3 w - - 0 1", "Nxe5", "wins the free pawn on e5: Nxe5"},
      {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", "Qxf7#", "mates in one: Qxf7#"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Fen);
    const TPosition pos = PositionFromFEN(c.Fen);
    const std::optional<TExplanation> hint = ExplainHint(pos);
    ASSERT_TRUE(hint.has_value());
    EXPECT_EQ(LineSANs(pos, {hint->Move}).front(), c.Move);
    EXPECT_EQ(hint->Reason, c.Reason);
  }
  // Mated: no move to hint.
  EXPECT_FALSE(ExplainHint(PositionFromFEN("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3")));
}

TEST(ExplainThreat, AsksTheOtherSideAsIfItWereItsTurn) {
  struct Case {
    const char* Fen;
    const char* Reason;  // "" for no threat
  };
  const Case cases[] = {
      {"rnbqkbnr/ppp2ppp/3p4/4p3/6P1/5P2/PPPPP2P/RNBQKBNR w KQkq - 0 3", "threatens mate in one: ...Qh4#"},
      {"k7/8/5n2/6B1/8/8/8/4K3 b - - 0 1", "threatens to win the free knight on f6: Bxf6"},
      // The archbishop, on the diagonal, attacks the rook.
      {"4k5/10/10/10/10/2a7/10/R4K4 w - - 0 1", "threatens to win the free rook on a1: ...Axa1"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", ""},
      // In check the side to move cannot pass.
      {"4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Fen);
    const std::optional<TExplanation> threat = ExplainThreat(PositionFromFEN(c.Fen));
    EXPECT_EQ(threat ? threat->Reason : "", c.Reason);
  }
}

// A reply that checks and whose only answer wins back less: the line still
// names the reply (the search's bound for it must not hide it).
TEST(ExplainMove, NamesACheckingReplyWithOneAnswer) {
  TPosition pos = PositionFromFEN(CapablancaStartFEN);
  for (const char* move : {"a2a3", "f7f6", "b2b4", "c8d6"}) ASSERT_TRUE(PlayMove(pos, move, "capablanca"));
  const TExplanation judged = ExplainMove(pos, Move(pos, "h1g3", "capablanca"));
  EXPECT_EQ(judged.Reason, "loses the chancellor for an archbishop: ...Axg3+ fxg3");
  ASSERT_EQ(judged.Line.size(), 3u);
}

// The bounds of the classes, in three-ply centipawns, and the decided
// positions where only a mate still counts as more than an inaccuracy.
TEST(ClassOf, BoundsAndDecidedPositions) {
  constexpr std::int32_t Mate = ScoreMax, Mated = ScoreMin + 1;
  const struct {
    std::int32_t Best, Score;
    TMoveClass Class;
  } cases[] = {
      {0, 0, TMoveClass::Best},         {0, 25, TMoveClass::Best},         {0, -99, TMoveClass::Good},
      {0, -100, TMoveClass::Inaccuracy}, {0, -149, TMoveClass::Inaccuracy}, {0, -150, TMoveClass::Mistake},
      {0, -175, TMoveClass::Mistake},   {0, -299, TMoveClass::Mistake},    {0, -300, TMoveClass::Blunder},
      {Mate, 900, TMoveClass::Blunder}, {0, Mated, TMoveClass::Blunder},   {Mated, Mated, TMoveClass::Best},
      // Ten pawns up after the move, or down after the best: an inaccuracy at most.
      {1500, 1000, TMoveClass::Inaccuracy}, {1500, 999, TMoveClass::Blunder},
      {-1000, -1500, TMoveClass::Inaccuracy}, {-999, -1500, TMoveClass::Blunder},
      {1500, 1450, TMoveClass::Good},   {1500, Mated, TMoveClass::Blunder}, {Mate, 1500, TMoveClass::Blunder},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClassName(ClassOf(c.Best, c.Score)), ClassName(c.Class)) << c.Best << " " << c.Score;
}
