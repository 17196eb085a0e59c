#include "select/randommove.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "chess/legal.h"
#include "select/random.h"
#include "select/select_support.h"
#include "support/log_capture.h"

namespace {

// orvane-random's choice among the legal moves, listed beforehand.
std::string Draw(const TPosition& pos, const TMoveList& legal, TRandom& random) {
  return MoveToStr(RandomMove({.Position = pos, .Legal = legal.View(), .History = {}, .Limits = {}}, random));
}

TEST(RandomMove, LogsGeneratedIllegalAndLegalCounts) {
  {
    const TPosition pos = Fen(StartFen);
    const TMoveList list = LegalList(pos);
    TRandom random;
    LogCapture capture;
    const std::string move = Draw(pos, list, random);
    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].Text, "REM Castling impossible, occupied square (f1)");
    EXPECT_EQ(entries[1].Text, "REM Castling impossible, occupied square (b1)");
    EXPECT_EQ(entries[2].Text, "** 20 moves generated");
    EXPECT_EQ(entries[2].Tag, TLogTag::Note);
    EXPECT_EQ(entries[3].Text, "** 20 legal moves");
    EXPECT_EQ(entries[3].Tag, TLogTag::Note);
    const TStrArray legal = LegalMoves(pos, true);
    EXPECT_NE(std::find(legal.begin(), legal.end(), move), legal.end()) << move;
  }
  {
    // The rook d8 forbids d1 and d2 to the king; the rook e2 is pinned
    // along the e-file, so only its file moves stay legal.
    const TPosition pos = Fen("3rr1k1/8/8/8/8/8/4R3/4K3 w - - 0 1");
    const TMoveList list = LegalList(pos);
    TRandom random;
    LogCapture capture;
    Draw(pos, list, random);
    std::vector<std::string> texts = capture.Texts();
    // Generation order: the king e1 before the rook e2, lines leftward first.
    std::vector<std::string> expected = {"** 17 moves generated", "** Illegal move e1d1", "** Illegal move e1d2",
                                         "** Illegal move e2d2",  "** Illegal move e2c2", "** Illegal move e2b2",
                                         "** Illegal move e2a2",  "** Illegal move e2f2", "** Illegal move e2g2",
                                         "** Illegal move e2h2",  "** 8 legal moves"};
    EXPECT_EQ(texts, expected);
  }
}

// Every legal move, castling and each promotion kind included, comes up
// equally often; the list is complete however long it is.
TEST(RandomMove, DrawsUniformlyOverTheCompleteLegalList) {
  struct TCase {
    const char* Fen;
    int Legal;
    double Limit;  // 99.9% quantile of chi-square with Legal - 1 degrees of freedom
  };
  const TCase cases[] = {
      {StartFen, 20, 43.82},
      // A promotion square is four moves on 8 files.
      {"4k3/1P6/8/8/8/8/8/K7 w - - 0 1", 4 + 3, 22.46},
      // Castling is a legal move of its own.
      {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", 26, 52.62},
  };
  TRandom random(99);
  for (const TCase& c : cases) {
    const TPosition pos = Fen(c.Fen);
    const TMoveList list = LegalList(pos);
    const TStrArray legal = LegalMoves(pos, true);
    ASSERT_EQ(static_cast<int>(legal.size()), c.Legal) << c.Fen;
    std::map<std::string, int> counts;
    const int draws = 200 * c.Legal;
    for (int i = 0; i < draws; ++i) ++counts[Draw(pos, list, random)];
    EXPECT_EQ(static_cast<int>(counts.size()), c.Legal) << c.Fen;
    double chi2 = 0;
    for (const std::string& move : legal) {
      const double n = counts[move];
      chi2 += (n - 200) * (n - 200) / 200.0;
    }
    EXPECT_LT(chi2, c.Limit) << c.Fen;
  }
  // More than 200 legal moves: queens everywhere on 10x8. All are reachable.
  const TPosition crowded = Fen("k9/3Q3Q2/Q4Q4/2Q4Q2/10/Q3Q3Q1/2Q3Q3/K9 w - - 0 1");
  const TMoveList crowdedList = LegalList(crowded);
  ASSERT_GT(crowdedList.Count, 200);
  std::set<std::string> seen;
  for (int i = 0; i < crowdedList.Count * 60; ++i) seen.insert(Draw(crowded, crowdedList, random));
  EXPECT_EQ(static_cast<int>(seen.size()), crowdedList.Count);
  const TPosition forced = Fen("k7/8/8/8/8/8/8/1R5K b - - 0 1");
  EXPECT_EQ(Draw(forced, LegalList(forced), random), "a8a7");
}

}  // namespace
