#include "select/bestmove.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "chess/fen.h"
#include "log/history.h"
#include "select/positional.h"
#include "select/random.h"
#include "select/select_support.h"
#include "support/log_capture.h"

namespace {

TMove M(const char* text) {
  Cell from, to;
  int kind;
  EXPECT_TRUE(StrToMove(text, from, to, kind));
  return EncodeMove(from, to, kind);
}

TEST(SortByScore, StableDescendingExchangeSort) {
  TMove moves[] = {M("a2a3"), M("b2b3"), M("c2c3"), M("d2d3"), M("e2e3")};
  std::int32_t scores[] = {1, 3, 1, ScoreMin, 3};
  SortByScore(moves, scores, 5);
  EXPECT_EQ(ScoreListText(moves, scores, 5), "b2b3 3 e2e3 3 a2a3 1 c2c3 1 d2d3 -2147483648 ");
  // Extreme scores compare as signed numbers.
  TMove two[] = {M("a2a3"), M("h2h3")};
  std::int32_t extremes[] = {ScoreMin, ScoreMax};
  SortByScore(two, extremes, 2);
  EXPECT_EQ(ScoreListText(two, extremes, 2), "h2h3 2147483647 a2a3 -2147483648 ");
  SortByScore(two, extremes, 0);
}

TEST(CountBest, LeadingRunOfTheFirstScore) {
  const std::int32_t scores[] = {5, 5, 3, 5};
  EXPECT_EQ(CountBest(scores, 4), 2);
  EXPECT_EQ(CountBest(scores, 1), 1);
  EXPECT_EQ(CountBest(scores, 0), 1);
  const std::int32_t same[] = {-7, -7, -7};
  EXPECT_EQ(CountBest(same, 3), 3);
}

TEST(ScoreListText, OneLineEndingInABlank) {
  const TMove moves[] = {M("e2e4"), M("e7e8q"), M("e1h1")};
  const std::int32_t scores[] = {0, -5, 2147483647};
  EXPECT_EQ(ScoreListText(moves, scores, 3), "e2e4 0 e7e8q -5 e1h1 2147483647 ");
  EXPECT_EQ(ScoreListText(moves, scores, 0), "");
}

TEST(BestMove, LogsBoardBothListingsAndEvaluationLines) {
  const HistoryScope history({});
  const TPosition pos = Fen(StartFen);
  LogCapture capture;
  SeedRandom(1);
  const std::string move = BestMove(pos);
  std::vector<std::string> tagged;
  for (const TLogEntry& entry : capture.Entries())
    if (entry.Tag == TLogTag::Trace && entry.Text.find("castl") == std::string::npos &&
        entry.Text.find("ccupied") == std::string::npos)
      tagged.push_back(entry.Text);
  ASSERT_EQ(tagged.size(), 1u + 1u + 20u + 1u);
  EXPECT_EQ(tagged[0], BoardText(pos));
  // Every root move scores 0; the stable sort keeps the generation order.
  EXPECT_EQ(tagged[1],
            "a2a3 0 a2a4 0 b1a3 0 b1c3 0 b2b3 0 b2b4 0 c2c3 0 c2c4 0 d2d3 0 d2d4 0 e2e3 0 e2e4 0 f2f3 0 f2f4 0 "
            "g1f3 0 g1h3 0 g2g3 0 g2g4 0 h2h3 0 h2h4 0 ");
  EXPECT_EQ(tagged[2].substr(0, 5), "a2a3 ");
  EXPECT_EQ(tagged[2], "a2a3  - 02 - 03 + 00 + 00 + 00 + 00 + 08 + 14 - 00 - 00 = 17");
  // The positional listing: sorted, best first, and the move drawn from its
  // leading run.
  const std::string& listing = tagged.back();
  const std::string best = listing.substr(0, listing.find(' '));
  const std::string bestScore = listing.substr(best.size() + 1, listing.find(' ', best.size() + 1) - best.size() - 1);
  EXPECT_NE(listing.find(move + " " + bestScore + " "), std::string::npos) << listing << " / " << move;
}

TEST(BestMove, PrefersMaterialAndMate) {
  const HistoryScope history({});
  struct TCase {
    const char* Fen;
    std::set<std::string> Moves;
  };
  const TCase cases[] = {
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", {"a1a8"}},      // mate
      {"4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1", {"d1d5"}},       // wins the queen
      {"4k3/8/8/8/8/8/r7/K7 w - - 0 1", {"a1a2", "a1b1"}},  // king: take or step aside
      {"k3r3/8/8/8/8/8/4R3/4K3 w - - 0 1", {"e2e3", "e2e4", "e2e5", "e2e6", "e2e7", "e2e8"}},  // pinned rook
  };
  for (const TCase& c : cases) {
    const TPosition pos = Fen(c.Fen);
    for (int seed = 0; seed < 8; ++seed) {
      SeedRandom(seed);
      const std::string move = BestMove(pos);
      EXPECT_TRUE(c.Moves.count(move)) << c.Fen << ": " << move;
    }
  }
  // A single legal move is returned whatever its score.
  const TPosition forced = Fen("k7/8/8/8/8/8/8/1R5K b - - 0 1");
  EXPECT_EQ(BestMove(forced), "a8a7");
}

// Draws BestMove many times with a fixed seed and checks with a chi-square
// test that every move of the final tied set comes up equally often.
TEST(BestMove, TiedMovesAreDrawnUniformly) {
  const HistoryScope history({});
  struct TCase {
    const char* Fen;
    std::set<std::string> Tied;
    double Limit;  // 99.9% quantile of chi-square with |Tied| - 1 degrees of freedom
  };
  const TCase cases[] = {
      // A lone king in the centre: five steps share the best positional score.
      {"k7/8/8/8/3K4/8/8/8 w - - 0 1", {"d4d5", "d4e4", "d4d3", "d4e5", "d4e3"}, 18.47},
      {"k9/10/10/10/4K5/10/10/10 w - - 0 1", {"e4e5", "e4f4", "e4e3", "e4f5", "e4f3"}, 18.47},
      // Castling (king onto rook) ties with the rook's step to f1.
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", {"e1h1", "h1f1"}, 10.83},
  };
  SeedRandom(20240611);
  for (const TCase& c : cases) {
    const TPosition pos = Fen(c.Fen);
    std::map<std::string, int> counts;
    const int draws = 2000;
    for (int i = 0; i < draws; ++i) ++counts[BestMove(pos)];
    const double expected = static_cast<double>(draws) / static_cast<double>(c.Tied.size());
    double chi2 = 0;
    for (const auto& [move, n] : counts) {
      EXPECT_TRUE(c.Tied.count(move)) << c.Fen << ": " << move;
      chi2 += (n - expected) * (n - expected) / expected;
    }
    EXPECT_EQ(counts.size(), c.Tied.size()) << c.Fen;
    EXPECT_LT(chi2, c.Limit) << c.Fen << ": counts not uniform";
  }
}

TEST(Random, UniformAndSeeded) {
  SeedRandom(7);
  std::vector<int> first;
  for (int i = 0; i < 10; ++i) first.push_back(Random(1000));
  SeedRandom(7);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Random(1000), first[i]);
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-3), 0);
  EXPECT_EQ(Random(1), 0);
  const int n = 7, draws = 70000;
  std::vector<int> counts(n);
  for (int i = 0; i < draws; ++i) {
    const int r = Random(n);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, n);
    ++counts[r];
  }
  double chi2 = 0;
  for (int c : counts) chi2 += (c - draws / n) * (c - draws / n) / static_cast<double>(draws / n);
  EXPECT_LT(chi2, 22.5);  // 99.9% quantile, 6 degrees of freedom
}

}  // namespace
