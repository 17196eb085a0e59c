// The levels below 20: the weighted draw, its temperatures, and the choice
// as the programs make it (ChooseMove at a level).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "chess/legal.h"
#include "select/choice.h"
#include "select/level.h"
#include "select/random.h"
#include "select/rootsearch.h"
#include "select/select_support.h"

namespace {

constexpr std::int32_t Full = 1 << 20;

// The programs' choice at level, as the thinking thread makes it.
TMove ChooseAt(const TPosition& pos, int level, TRandom& random, TChoiceTrace* trace = nullptr,
               const TSearchLimits& limits = TSearchLimits{}) {
  const TMoveList legal = LegalList(pos);
  return ChooseMove({.Position = pos, .Legal = legal.View(), .History = {}, .Limits = limits, .Level = level}, random,
                    trace);
}

std::string ChooseText(const TPosition& pos, int level, TRandom& random) {
  return MoveToStr(ChooseAt(pos, level, random));
}

}  // namespace

TEST(WeightedDraw, WeightsFollowTheScoreBehindTheBest) {
  struct TCase {
    std::vector<std::int32_t> Values;
    double Temperature;
    int At;        // where the draw falls
    int Total;     // the weights' total
    int Expected;  // the index drawn
  };
  const std::int32_t e1 = static_cast<std::int32_t>(Full * std::exp(-1.0));
  const TCase cases[] = {
      // Temperature 0: all alike, but a move that leaves the king capturable never.
      {{0, ScoreMin, 0}, 0, 0, 2 * Full, 0},
      {{0, ScoreMin, 0}, 0, Full - 1, 2 * Full, 0},
      {{0, ScoreMin, 0}, 0, Full, 2 * Full, 2},
      {{-500, 300}, 0, Full, 2 * Full, 1},
      // 100 behind at temperature 100: e^-1 of the best's weight.
      {{0, -100}, 100, Full - 1, Full + e1, 0},
      {{0, -100}, 100, Full, Full + e1, 1},
      {{-100, 0}, 100, e1, Full + e1, 1},
      // Far behind at a low temperature: weight 0, never drawn.
      {{0, -5000}, 10, Full, Full, -1},
  };
  for (const TCase& c : cases) {
    std::vector<std::int32_t> weights(c.Values.size());
    const int count = static_cast<int>(c.Values.size());
    EXPECT_EQ(DrawWeights(c.Values.data(), count, c.Temperature, weights.data()), c.Total) << c.At;
    EXPECT_EQ(WeightedIndex(weights.data(), count, c.At), c.Expected) << c.At;
  }
  // Nothing to draw: no draw is taken from the generator.
  const std::int32_t none[] = {ScoreMin, ScoreMin};
  TRandom random(4);
  TRandom untouched(4);
  EXPECT_EQ(WeightedDraw(none, 2, 0, random), -1);
  EXPECT_EQ(random.Draw(1000), untouched.Draw(1000));
}

TEST(LevelTemperature, RisesAsTheLevelFalls) {
  EXPECT_EQ(LevelTemperature(0), 0);  // uniform
  for (int level = 1; level < MaxSkillLevel - 1; ++level) {
    EXPECT_GT(LevelTemperature(level), LevelTemperature(level + 1)) << level;
    EXPECT_DOUBLE_EQ(PositionalTemperature(level), LevelTemperature(level) / 20) << level;
  }
}

TEST(WeighedValues, MatesCountFifteenPawnsBeyondTheOtherScores) {
  const std::int32_t scores[] = {ScoreMax, 200, -300, ScoreMin + 1, ScoreMin, 0};
  std::int32_t values[6];
  WeighedValues(scores, 6, values);
  const std::int32_t expected[] = {1700, 200, -300, -1800, ScoreMin, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(values[i], expected[i]) << i;
  const std::int32_t mates[] = {ScoreMax, ScoreMin + 1};
  WeighedValues(mates, 2, values);
  EXPECT_EQ(values[0], 1500);
  EXPECT_EQ(values[1], -1500);
}

// Level 20 is the full choice: the same draws give the same moves, and the
// trace is the search's own (bounds where the search only bounds a move).
TEST(LevelledChoice, LevelTwentyIsTheFullChoice) {
  const char* fens[] = {StartFen, "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1",
                        "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"};
  for (const char* fen : fens) {
    const TPosition pos = Fen(fen);
    for (int seed = 0; seed < 6; ++seed) {
      TRandom full(seed);
      TRandom levelled(seed);
      const TMove expected = Choose(pos, full);
      EXPECT_EQ(ChooseAt(pos, MaxSkillLevel, levelled), expected) << fen << " seed " << seed;
      // Both took the same draws.
      EXPECT_EQ(full.Draw(1 << 30), levelled.Draw(1 << 30)) << fen;
    }
  }
}

// Level 0 is a uniform draw among the legal moves (chi-square, 99.9%).
TEST(LevelledChoice, LevelZeroDrawsEveryLegalMoveAlike) {
  const TPosition pos = Fen("k7/8/8/8/3K4/8/8/8 w - - 0 1");  // eight king steps
  const TStrArray legal = LegalMoves(pos, true);
  TRandom random(31);
  std::map<std::string, int> counts;
  const int draws = 200 * static_cast<int>(legal.size());
  for (int i = 0; i < draws; ++i) ++counts[ChooseText(pos, 0, random)];
  EXPECT_EQ(counts.size(), legal.size());
  double chi2 = 0;
  for (const std::string& move : legal) chi2 += (counts[move] - 200.0) * (counts[move] - 200.0) / 200.0;
  EXPECT_LT(chi2, 24.32);  // 7 degrees of freedom, 99.9%
}

// Level 0 on a crowded board whose search the limits cut at once: still every
// legal move alike, with nothing searched (the draw used to lean on the few
// moves scored before the cap).
TEST(LevelledChoice, LevelZeroSearchesNothingOnACrowdedBoard) {
  const TPosition pos = Fen("kqqqqQqQqQ/qqQqqqQ2Q/QQQqQqqQqQ/QqQQqQQQQq/qqqqQQQQqQ/qQQqqqqQQq/qQqQQQQqQQ/"
                            "QQqqQqqQQK b - - 0 1");
  const TStrArray legal = LegalMoves(pos, true);
  TSearchLimits past;
  past.HardDeadline = TSearchLimits::Clock::now();
  TRandom random(5);
  std::map<std::string, int> counts;
  const int perMove = 30;
  for (int i = 0; i < perMove * static_cast<int>(legal.size()); ++i) {
    TChoiceTrace trace;
    ++counts[MoveToStr(ChooseAt(pos, 0, random, &trace, past))];
    ASSERT_EQ(trace.Depth, 0);
  }
  EXPECT_EQ(counts.size(), legal.size());
  int most = 0;
  for (const auto& [move, count] : counts) most = std::max(most, count);
  EXPECT_LT(most, 3 * perMove);  // a lean shows as one move drawn many times its share
}

// A mate in one is missed only at low levels; a lost queen is likelier the
// lower the level.
TEST(LevelledChoice, MistakesGrowAsTheLevelFalls) {
  const TPosition mate = Fen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
  TRandom random(5);
  int missedLow = 0;
  for (int i = 0; i < 50; ++i) missedLow += ChooseText(mate, 1, random) != "a1a8";
  EXPECT_GT(missedLow, 10);
  for (int level = 15; level < MaxSkillLevel; ++level)
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ChooseText(mate, level, random), "a1a8") << "level " << level;

  // The mean score given away falls level by level.
  const TPosition pos = Fen("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  const std::vector<TMove> moves = RootMoves(pos);
  std::map<std::string, std::int32_t> score;
  std::int32_t best = ScoreMin;
  for (TMove move : moves) {
    score[MoveToStr(move)] = TacticalScore(pos, move);
    best = std::max(best, score[MoveToStr(move)]);
  }
  auto meanLost = [&](int level) {
    double lost = 0;
    for (int i = 0; i < 400; ++i) lost += best - score.at(ChooseText(pos, level, random));
    return lost / 400;
  };
  double previous = 1e9;
  for (int level : {1, 5, 10, 15}) {
    const double lost = meanLost(level);
    EXPECT_LT(lost, previous) << "level " << level;
    previous = lost;
  }
  EXPECT_LE(meanLost(19), previous);
}

// Below level 20 the trace holds every root move's exact score, the nodes,
// and the terms of the moves of the drawn score, the chosen one among them
// with the score it was drawn for.
TEST(LevelledChoice, TraceShowsEveryRootMoveAndTheCandidates) {
  const TPosition pos = Fen("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  const TMoveList legal = LegalList(pos);
  for (int level : {1, 3, 19}) {
    TChoiceTrace trace;
    TRandom random(2);
    const TMove chosen = ChooseAt(pos, level, random, &trace);
    EXPECT_FALSE(trace.Cut);
    EXPECT_FALSE(trace.Fallback);
    EXPECT_EQ(trace.Depth, SearchDepth);
    EXPECT_GT(trace.Nodes, 0u);
    ASSERT_EQ(trace.RootCount, legal.Count);
    EXPECT_EQ(trace.Decided, legal.Count);
    for (int i = 0; i < trace.RootCount; ++i) {
      EXPECT_EQ(trace.Root[i].Move, legal[i]);
      EXPECT_EQ(trace.Root[i].Bound, TScoreBound::Exact) << MoveToStr(legal[i]);
      EXPECT_EQ(trace.Root[i].Score, TacticalScore(pos, legal[i])) << MoveToStr(legal[i]);
    }
    EXPECT_EQ(trace.Chosen, chosen);
    EXPECT_EQ(trace.Score, TacticalScore(pos, chosen));
    EXPECT_EQ(trace.Tied, trace.CandidateCount);
    bool found = false;
    for (int i = 0; i < trace.CandidateCount; ++i) {
      EXPECT_EQ(TacticalScore(pos, trace.Candidates[i].Move), trace.Score);
      found = found || trace.Candidates[i].Move == chosen;
    }
    EXPECT_TRUE(found) << "level " << level << ": " << MoveToStr(chosen);
  }
}

// Cut at once, every level still answers a legal move; a cut that leaves a
// mate in one unscored still knows its score.
TEST(LevelledChoice, EveryLevelAnswersLegallyWhenCut) {
  const TPosition pos = Fen("4r4k/3aq3pp/3p1pc3/4n5/3P2C3/5A4/4Q2BPP/4R4K w - - 0 1");
  const TStrArray legal = LegalMoves(pos, true);
  const std::set<std::string> allowed(legal.begin(), legal.end());
  const std::atomic<bool> stop{true};
  TSearchLimits limits;
  limits.Stop = &stop;
  limits.GraceNodes = 0;
  TSearchLimits past;
  past.HardDeadline = TSearchLimits::Clock::now();
  TRandom random(8);
  // Level 0 searches nothing, so nothing is cut there (see the next test).
  for (int level = MinSkillLevel + 1; level <= MaxSkillLevel; ++level) {
    for (const TSearchLimits& cut : {limits, past}) {
      TChoiceTrace trace;
      const std::string move = MoveToStr(ChooseAt(pos, level, random, &trace, cut));
      EXPECT_TRUE(allowed.count(move)) << "level " << level << ": " << move;
      EXPECT_TRUE(trace.Cut) << "level " << level;
    }
  }
  const TPosition mate = Fen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
  for (int level : {15, 19}) {
    TChoiceTrace trace;
    EXPECT_EQ(MoveToStr(ChooseAt(mate, level, random, &trace, past)), "a1a8") << "level " << level;
    EXPECT_TRUE(trace.Cut);
    EXPECT_TRUE(trace.Mates());
  }
}
