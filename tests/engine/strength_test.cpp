// The Elo table behind UCI_Elo, and the text of the Info line.
#include <gtest/gtest.h>

#include <algorithm>

#include "chess/variants.h"
#include "engine/infoline.h"
#include "engine/strength.h"
#include "select/score.h"

// For every variant, the Elo must rise strictly with the level, LevelForElo must map each level's
// Elo back to that level, and Elo values outside the table clamp to the end levels.
TEST(Strength, EloTableRisesWithTheLevelAndMapsBack) {
  // Starting each bound at the opposite end lets the first Elo replace both.
  int lowest = MaxUciElo;
  int highest = MinUciElo;
  for (const TVariant& variant : Variants) {
    for (int level = MinSkillLevel; level <= MaxSkillLevel; ++level) {
      const int elo = LevelElo(level, variant.Name);
      if (level > MinSkillLevel) {
        EXPECT_GT(elo, LevelElo(level - 1, variant.Name)) << variant.Name << " " << level;
      }
      EXPECT_EQ(LevelForElo(elo, variant.Name), level) << variant.Name;
      lowest = std::min(lowest, elo);
      highest = std::max(highest, elo);
    }
    // Beyond the table: the nearest end.
    EXPECT_EQ(LevelForElo(MinUciElo - 1000, variant.Name), MinSkillLevel);
    EXPECT_EQ(LevelForElo(MaxUciElo + 1000, variant.Name), MaxSkillLevel);
  }
  // The option's range is what the levels cover.
  EXPECT_EQ(lowest, MinUciElo);
  EXPECT_EQ(highest, MaxUciElo);
  // An unknown variant uses the chess table, and "chess960" is the same table as "fischerandom".
  EXPECT_EQ(LevelElo(7, "no such variant"), LevelElo(7, "chess"));
  EXPECT_EQ(LevelElo(7, "chess960"), LevelElo(7, "fischerandom"));
  // Without the limit flag the skill level stands; with it, the Elo chooses the level, and
  // MinUciElo gives the lowest.
  EXPECT_EQ(PlayingLevel(9, false, MinUciElo, "chess"), 9);
  EXPECT_EQ(PlayingLevel(9, true, MinUciElo, "chess"), MinSkillLevel);
}

TEST(InfoLine, Text) {
  struct TCase {
    int Depth;
    std::int32_t Score;
    std::uint64_t Nodes;
    std::int64_t Microseconds;
    const char* Move;
    const char* Text;
  };
  // nps is nodes times a million over the microseconds, truncated, and time is whole milliseconds:
  // 7 nodes in 999 µs give nps 7007 and time 0, and 0 µs counts as 1. ScoreMax reads as mate 1 and
  // ScoreMin + 1 as mate -1.
  const TCase cases[] = {
      {3, 35, 1000, 2000, "e2e4", "info depth 3 score cp 35 nodes 1000 nps 500000 time 2 pv e2e4"},
      {3, -120, 7, 999, "f1i1", "info depth 3 score cp -120 nodes 7 nps 7007 time 0 pv f1i1"},
      // Under a microsecond counts as one.
      {0, 0, 20, 0, "a2a3", "info depth 0 score cp 0 nodes 20 nps 20000000 time 0 pv a2a3"},
      {3, ScoreMax, 151, 1500, "a1a8", "info depth 3 score mate 1 nodes 151 nps 100666 time 1 pv a1a8"},
      {3, ScoreMin + 1, 40, 40000, "a8b8", "info depth 3 score mate -1 nodes 40 nps 1000 time 40 pv a8b8"},
  };
  for (const TCase& c : cases) {
    TChoiceTrace trace;
    trace.Depth = c.Depth;
    trace.Score = c.Score;
    trace.Nodes = c.Nodes;
    EXPECT_EQ(InfoLineText(InfoFromTrace(trace, c.Microseconds, c.Move)), c.Text);
  }
  // With no move there is no pv; the flag picks mate 0 over cp 0, and 3000 µs shows as time 3.
  EXPECT_EQ(InfoLineText(InfoWithoutMove(true, 3000)), "info depth 0 score mate 0 nodes 0 nps 0 time 3");
  EXPECT_EQ(InfoLineText(InfoWithoutMove(false, 0)), "info depth 0 score cp 0 nodes 0 nps 0 time 0");
}
