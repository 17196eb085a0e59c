// The judgement reads the best moves back from orvane's own choice instead
// of scoring every move again: it must find exactly the moves an exact score
// of every move finds, in positions with many ties (random games on 8 and 10
// files, where pieces hang everywhere).
#include "coach/judge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chess/fen.h"
#include "chess/legal.h"
#include "chess/makemove.h"
#include "chess/variants.h"
#include "select/fastchoice.h"
#include "select/random.h"
#include "select/rootsearch.h"

namespace {

// Every move of pos whose exact three-ply score is best, in legal order.
std::vector<TMove> ExactBestMoves(const TPosition& pos, const TMoveList& legal, std::int32_t best) {
  std::vector<std::int32_t> scores(legal.Size());
  ExactRootScores(pos, legal.View(), TSearchLimits{}, scores.data());
  std::vector<TMove> moves;
  for (int i = 0; i < legal.Size(); ++i)
    if (scores[i] == best) moves.push_back(legal[i]);
  return moves;
}

}  // namespace

TEST(JudgePosition, BestMovesAreEveryMoveOfTheBestScore) {
  for (const std::string_view start : {OrthodoxStartFEN, CapablancaStartFEN, GothicStartFEN}) {
    TPosition pos = PositionFromFEN(std::string(start));
    TRandom random(7);
    for (int ply = 0; ply < 60; ++ply) {
      const TJudgement judged = JudgePosition(pos);
      if (judged.Legal.Empty()) break;
      const TMoveList best = BestMoves(pos, judged);
      const std::vector<TMove> expected = ExactBestMoves(pos, judged.Legal, judged.BestScore);
      ASSERT_EQ(std::vector<TMove>(best.begin(), best.end()), expected) << WriteFEN(pos);
      // A move played is scored as a search of it alone scores it.
      const TMove played = judged.Legal[random.Draw(judged.Legal.Size())];
      ASSERT_EQ(MoveScore(pos, judged, played), TacticalScore(pos, played)) << WriteFEN(pos);
      MakeMove(pos, played);
    }
  }
}
