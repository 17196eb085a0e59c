#include "coach/judge.h"

#include <algorithm>
#include <array>
#include <memory>

#include "chess/legal.h"
#include "select/choice.h"
#include "select/random.h"
#include "select/rootsearch.h"
#include "select/score.h"

namespace {

// A score that stands for a mate: the mover mates, or a reply mates it.
bool IsMate(std::int32_t score) { return score == ScoreMax || score == ScoreMin + 1; }

bool Has(const TMoveList& moves, TMove move) { return std::find(moves.begin(), moves.end(), move) != moves.end(); }

}  // namespace

TMoveClass ClassOf(std::int32_t best, std::int32_t score) {
  if (score >= best) return TMoveClass::Best;
  if (IsMate(best) || IsMate(score)) return TMoveClass::Blunder;
  const std::int64_t loss = std::int64_t{best} - score;
  if (loss < InaccuracyLoss) return TMoveClass::Good;
  if (loss < MistakeLoss || score >= DecidedMargin || best <= -DecidedMargin) return TMoveClass::Inaccuracy;
  return loss < BlunderLoss ? TMoveClass::Mistake : TMoveClass::Blunder;
}

std::string_view ClassName(TMoveClass moveClass) {
  constexpr std::array<std::string_view, 5> names{"best", "good", "inaccuracy", "mistake", "blunder"};
  return names[static_cast<int>(moveClass)];
}

int ClassNag(TMoveClass moveClass) {
  constexpr std::array<int, 5> nags{0, 0, 6, 2, 4};
  return nags[static_cast<int>(moveClass)];
}

TJudgement JudgePosition(const TPosition& pos) {
  TJudgement judged;
  GenLegalMoves(judged.Legal, pos, true);
  judged.Material = MaterialBalance(pos);
  if (judged.Legal.Empty()) return judged;
  TRandom random(1);
  // The trace holds a record per possible root move: too big for a small stack.
  const auto trace = std::make_unique<TChoiceTrace>();
  const TChoiceInput input{.Position = pos, .Legal = judged.Legal.View(), .History = {}, .Limits = {}};
  judged.Best = ChooseMove(input, random, trace.get());
  judged.BestScore = trace->Score;
  // The choice proves a move tied only while its terms may still win the
  // tie-break; the others stay bounded at the best score.
  for (int i = 0; i < trace->RootCount; ++i) {
    const TRootScore& root = trace->Root[i];
    if (root.Score != judged.BestScore) continue;
    if (root.Bound == TScoreBound::Exact) judged.Tied.Add(root.Move);
    else if (root.Bound == TScoreBound::AtMost) judged.MayTie.Add(root.Move);
  }
  return judged;
}

std::int32_t MoveScore(const TPosition& pos, const TJudgement& judged, TMove move) {
  if (move == judged.Best || Has(judged.Tied, move)) return judged.BestScore;
  return TacticalScore(pos, move);
}

TMoveList BestMoves(const TPosition& pos, const TJudgement& judged) {
  TMoveList best;
  for (const TMove move : judged.Legal)
    if (Has(judged.Tied, move) || (Has(judged.MayTie, move) && TacticalScore(pos, move) == judged.BestScore))
      best.Add(move);
  return best;
}
