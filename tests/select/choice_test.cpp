// The move choice of orvane as the programs run it: what it picks, how it
// draws among equals, and the trace it fills on request.
#include "select/choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "chess/fen.h"
#include "log/log.h"
#include "select/positional.h"
#include "select/random.h"
#include "select/select_support.h"
#include "support/log_capture.h"

namespace {

std::string Text(TMove move) { return MoveToStr(move); }

// From the start position every root move scores 0: the trace holds twenty
// exact zeros, the candidates' terms, and a chosen move among the best sums.
TEST(ChoiceTrace, RootScoresCandidateTermsAndTheChosenMove) {
  const TPosition pos = Fen(StartFen);
  TRandom random(1);
  TChoiceTrace trace;
  const TMove move = Choose(pos, random, &trace);
  EXPECT_EQ(trace.Chosen, move);
  EXPECT_FALSE(trace.Cut);
  EXPECT_FALSE(trace.Fallback);
  EXPECT_EQ(trace.Decided, 20);
  EXPECT_EQ(trace.Score, 0);
  EXPECT_GT(trace.Nodes, 0u);
  ASSERT_EQ(trace.RootCount, 20);
  const TMoveList legal = LegalList(pos);
  for (int i = 0; i < trace.RootCount; ++i) {
    EXPECT_EQ(trace.Root[i].Move, legal[i]);
    // Every move ties: each is either exact or bounded at the best.
    EXPECT_EQ(trace.Root[i].Score, 0) << Text(legal[i]);
    EXPECT_NE(trace.Root[i].Bound, TScoreBound::Unsearched) << Text(legal[i]);
  }
  // The candidates carry the terms that the positional evaluation gives
  // them alone, and the chosen move has the best sum among them.
  ASSERT_GT(trace.CandidateCount, 0);
  std::int32_t bestSum = ScoreMin;
  for (int i = 0; i < trace.CandidateCount; ++i) {
    const TCandidateTerms& candidate = trace.Candidates[i];
    EXPECT_EQ(candidate.Terms.Term, PositionalTerms(pos, candidate.Move, {}).Term) << Text(candidate.Move);
    bestSum = std::max(bestSum, candidate.Terms.Sum());
  }
  const auto chosen = std::find_if(trace.Candidates.begin(), trace.Candidates.begin() + trace.CandidateCount,
                                   [&](const TCandidateTerms& c) { return c.Move == move; });
  ASSERT_NE(chosen, trace.Candidates.begin() + trace.CandidateCount);
  EXPECT_EQ(chosen->Terms.Sum(), bestSum);
  EXPECT_GE(trace.Tied, 1);
}

// The log lines are printed from the trace: the root scores best first, one
// evaluation line per candidate, the choice last.
TEST(ChoiceTrace, LogLinesFollowTheTrace) {
  const TPosition pos = Fen("4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1");
  TRandom random(3);
  TChoiceTrace trace;
  const TMove move = Choose(pos, random, &trace);
  EXPECT_EQ(Text(move), "d1d5");
  const std::vector<std::string> lines = TraceLines(trace);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front().substr(0, 9), "d1d5 500 ");
  EXPECT_EQ(lines[1].substr(0, 6), "d1d5  ");
  EXPECT_EQ(lines[1], EvaluationLine(move, PositionalTerms(pos, move, {})));
  EXPECT_EQ(lines.back().substr(0, 15), "REM Chosen d1d5");
  // Moves below the best are bounds, marked as such.
  EXPECT_NE(lines.front().find("<="), std::string::npos) << lines.front();
}

// A mate is flagged as such, an ordinary gain is not.
TEST(ChoiceTrace, MateFlag) {
  TRandom random(1);
  TChoiceTrace trace;
  Choose(Fen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"), random, &trace);
  EXPECT_TRUE(trace.Mates());
  EXPECT_FALSE(trace.Mated());
  Choose(Fen("4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1"), random, &trace);
  EXPECT_FALSE(trace.Mates());
  EXPECT_EQ(trace.Score, 500);  // the rook against nothing
}

// Nothing in the choice depends on whether a log is installed: the same
// seed gives the same move, and the trace the same scores.
TEST(ChoiceTrace, TheLogChangesNothing) {
  const char* const fens[] = {StartFen, "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10"};
  for (const char* fen : fens) {
    const TPosition pos = Fen(fen);
    for (int seed = 1; seed <= 5; ++seed) {
      TRandom quiet(seed);
      const TMove withoutLog = Choose(pos, quiet);
      LogCapture capture;
      TRandom logged(seed);
      EXPECT_EQ(Choose(pos, logged), withoutLog) << fen << " seed " << seed;
    }
  }
}

TEST(ChooseMove, PrefersMaterialAndMate) {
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
      TRandom random(seed);
      const std::string move = Text(Choose(pos, random));
      EXPECT_TRUE(c.Moves.count(move)) << c.Fen << ": " << move;
    }
  }
  // A single legal move is returned whatever its score.
  const TPosition forced = Fen("k7/8/8/8/8/8/8/1R5K b - - 0 1");
  TRandom random;
  EXPECT_EQ(Text(Choose(forced, random)), "a8a7");
}

// Draws the choice many times with a fixed seed and checks with a chi-square
// test that every move of the final tied set comes up equally often.
TEST(ChooseMove, TiedMovesAreDrawnUniformly) {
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
  TRandom random(20240611);
  for (const TCase& c : cases) {
    const TPosition pos = Fen(c.Fen);
    std::map<std::string, int> counts;
    const int draws = 2000;
    for (int i = 0; i < draws; ++i) ++counts[Text(Choose(pos, random))];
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
  TRandom random(7);
  std::vector<int> first;
  for (int i = 0; i < 10; ++i) first.push_back(random.Draw(1000));
  random.Seed(7);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(random.Draw(1000), first[i]);
  EXPECT_EQ(random.Draw(0), 0);
  EXPECT_EQ(random.Draw(-3), 0);
  EXPECT_EQ(random.Draw(1), 0);
  const int n = 7, draws = 70000;
  std::vector<int> counts(n);
  for (int i = 0; i < draws; ++i) {
    const int r = random.Draw(n);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, n);
    ++counts[r];
  }
  double chi2 = 0;
  for (int c : counts) chi2 += (c - draws / n) * (c - draws / n) / static_cast<double>(draws / n);
  EXPECT_LT(chi2, 22.5);  // 99.9% quantile, 6 degrees of freedom
}

}  // namespace
