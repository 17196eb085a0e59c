// The levels below 20: the weighted draw, its temperatures, and the choice
// as the program makes it.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "chess/legal.h"
#include "select/bestmove.h"
#include "select/level.h"
#include "select/random.h"
#include "select/select_support.h"
#include "select/tactical.h"

namespace {

// A draw that answers what the test sets, and keeps the total it was asked for.
int DrawAnswer = 0;
int DrawTotal = 0;
int FixedDraw(int n) {
  DrawTotal = n;
  return DrawAnswer;
}

constexpr std::int32_t Full = 1 << 20;

std::string Choose(const TPosition& pos, int level, TChoiceTrace* trace = nullptr,
                   const TSearchLimits& limits = TSearchLimits{}) {
  TChoiceRequest request;
  request.Limits = limits;
  request.Level = level;
  request.Trace = trace;
  TChoiceReport report;
  return LevelledChoice(pos, request, report);
}

}  // namespace

TEST(WeightedDraw, WeightsFollowTheScoreBehindTheBest) {
  struct TCase {
    std::vector<std::int32_t> Values;
    double Temperature;
    int At;        // what the draw answers
    int Total;     // what it is asked for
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
    DrawAnswer = c.At;
    EXPECT_EQ(WeightedDraw(c.Values.data(), static_cast<int>(c.Values.size()), c.Temperature, &FixedDraw), c.Expected)
        << c.At;
    EXPECT_EQ(DrawTotal, c.Total);
  }
  const std::int32_t none[] = {ScoreMin, ScoreMin};
  EXPECT_EQ(WeightedDraw(none, 2, 0, &FixedDraw), -1);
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

// Level 20 is the full choice: the same draws give the same moves.
TEST(LevelledChoice, LevelTwentyIsTheFullChoice) {
  const HistoryScope history({});
  const char* fens[] = {StartFen, "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1",
                        "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"};
  for (const char* fen : fens) {
    const TPosition pos = Fen(fen);
    for (int seed = 0; seed < 6; ++seed) {
      SeedRandom(seed);
      const std::string full = BestMove(pos);
      SeedRandom(seed);
      EXPECT_EQ(Choose(pos, MaxSkillLevel), full) << fen << " seed " << seed;
    }
  }
}

// Level 0 is a uniform draw among the legal moves (chi-square, 99.9%).
TEST(LevelledChoice, LevelZeroDrawsEveryLegalMoveAlike) {
  const HistoryScope history({});
  const TPosition pos = Fen("k7/8/8/8/3K4/8/8/8 w - - 0 1");  // eight king steps
  const TStrArray legal = LegalMoves(pos, true);
  SeedRandom(31);
  std::map<std::string, int> counts;
  const int draws = 200 * static_cast<int>(legal.size());
  for (int i = 0; i < draws; ++i) ++counts[Choose(pos, 0)];
  EXPECT_EQ(counts.size(), legal.size());
  double chi2 = 0;
  for (const std::string& move : legal) chi2 += (counts[move] - 200.0) * (counts[move] - 200.0) / 200.0;
  EXPECT_LT(chi2, 24.32);  // 7 degrees of freedom, 99.9%
}

// A mate in one is missed only at low levels; a lost queen is likelier the
// lower the level.
TEST(LevelledChoice, MistakesGrowAsTheLevelFalls) {
  const HistoryScope history({});
  const TPosition mate = Fen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
  SeedRandom(5);
  int missedLow = 0;
  for (int i = 0; i < 50; ++i) missedLow += Choose(mate, 1) != "a1a8";
  EXPECT_GT(missedLow, 10);
  for (int level = 15; level < MaxSkillLevel; ++level)
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Choose(mate, level), "a1a8") << "level " << level;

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
    for (int i = 0; i < 400; ++i) lost += best - score.at(Choose(pos, level));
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

// The trace holds every root move's exact score and the terms of the moves
// of the drawn score, the chosen one among them.
TEST(LevelledChoice, TraceShowsEveryRootMoveAndTheCandidates) {
  const HistoryScope history({});
  const TPosition pos = Fen("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  for (int level : {3, 20}) {
    TChoiceTrace trace;
    SeedRandom(2);
    const std::string chosen = Choose(pos, level, &trace);
    EXPECT_TRUE(trace.Filled);
    EXPECT_FALSE(trace.Cut);
    const std::vector<TMove> moves = RootMoves(pos);
    ASSERT_EQ(trace.Roots.size(), moves.size());
    EXPECT_EQ(trace.Scored, static_cast<int>(moves.size()));
    for (const TRootTrace& root : trace.Roots) EXPECT_EQ(root.Score, TacticalScore(pos, root.Move));
    bool found = false;
    for (const TCandidateTrace& candidate : trace.Candidates) found = found || MoveToStr(candidate.Move) == chosen;
    EXPECT_TRUE(found) << "level " << level << ": " << chosen;
  }
}

// Cut at once, every level still answers a legal move.
TEST(LevelledChoice, EveryLevelAnswersLegallyWhenCut) {
  const HistoryScope history({});
  const TPosition pos = Fen("4r4k/3aq3pp/3p1pc3/4n5/3P2C3/5A4/4Q2BPP/4R4K w - - 0 1");
  const TStrArray legal = LegalMoves(pos, true);
  const std::set<std::string> allowed(legal.begin(), legal.end());
  const std::atomic<bool> stop{true};
  TSearchLimits limits;
  limits.Stop = &stop;
  limits.GraceNodes = 0;
  TSearchLimits past;
  past.HardDeadline = TSearchLimits::Clock::now();
  for (int level = MinSkillLevel; level <= MaxSkillLevel; ++level) {
    for (const TSearchLimits& cut : {limits, past}) {
      TChoiceTrace trace;
      const std::string move = Choose(pos, level, &trace, cut);
      EXPECT_TRUE(allowed.count(move)) << "level " << level << ": " << move;
      EXPECT_TRUE(trace.Cut) << "level " << level;
    }
  }
}
