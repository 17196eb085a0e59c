#include "select/fallback.h"

#include <algorithm>
#include <array>

#include "chess/attack.h"
#include "chess/material.h"
#include "chess/movetype.h"
#include "chess/searchnode.h"
#include "select/exchange.h"
#include "select/exchangecache.h"

namespace {

// Exchange nodes the fallback may count: it answers when the search had no
// time, so it must not take long itself (about a millisecond).
constexpr std::uint32_t FallbackNodes = 1u << 12;

// What a legal move keeps at worst without an exchange search (after: the
// node after it): the material, less the moved piece when the other side
// attacks its cell, and less a promotion too on the first and last ranks.
std::int32_t ValueAtWorst(const TSearchNode& after, Cell to) {
  const std::int32_t material = -MoverMaterial(after);
  if (!IsCellAttacked(after.Pos, to, after.Pos.BlackToMove)) return material;
  const bool edge = RankOf(to) == 0 || RankOf(to) == MaxRanks - 1;
  return material - MaterialValue(after.Pos.Board[to]) - (edge ? PromotionGain(Kind::Queen) : 0);
}

// A move with the score the fallback ranks it by, and what the trace may
// say of its value: Noted with its Bound.
struct TJudged {
  TMove Move;
  std::int32_t Score;
  std::int32_t Noted;
  TScoreBound Bound;
};

// Stable: moves of equal score keep the order of the legal list.
void SortBestFirst(TJudged* moves, int count) {
  std::stable_sort(moves, moves + count, [](const TJudged& x, const TJudged& y) { return x.Score > y.Score; });
}

}  // namespace

TMove ExchangeFallback(const TPosition& pos, std::span<const TMove> legal, TRandom& random, TChoiceTrace* trace) {
  const int count = static_cast<int>(legal.size());
  const TSearchNode root = MakeSearchNode(pos);
  // The material right after a move bounds its value: the other side may
  // leave the exchange alone. Highest bounds first.
  std::array<TJudged, MaxMoves> moves;
  for (int i = 0; i < count; ++i) {
    TSearchNode after = root;
    PlayOnNode(after, legal[i]);
    const std::int32_t upper = -MoverMaterial(after);
    moves[i] = {legal[i], upper, upper, TScoreBound::AtMost};
  }
  SortBestFirst(moves.data(), count);
  const TExchangeCacheLease lease;
  TSearchContext context;
  context.Cache = lease.Cache();
  std::int32_t best = ScoreMin;
  for (int i = 0; i < count; ++i) {
    TJudged& judged = moves[i];
    TSearchNode after = root;
    PlayOnNode(after, judged.Move);
    const Cell to = MoveTo(judged.Move);
    if (IsCastlingMove(pos, judged.Move)) {
      judged.Bound = TScoreBound::Exact;
    } else if (judged.Score < best) {
      // Below the best already, which is all that the choice needs of it.
    } else if (context.Nodes < FallbackNodes) {
      // Only a move that reaches the best so far needs its exact value; a
      // bound below the best does for the others.
      const std::int32_t beta = best == ScoreMin ? WindowBound : 1 - best;
      const std::int32_t value = -ExchangeValue(after, to, -WindowBound, beta, TLastCapture{}, context);
      // At or past beta the exchange search proves only that bound.
      if (value <= -beta) judged = {judged.Move, value, -beta, TScoreBound::AtMost};
      else judged = {judged.Move, value, value, TScoreBound::Exact};
    } else {
      const std::int32_t worst = ValueAtWorst(after, to);
      judged = {judged.Move, worst, worst, TScoreBound::AtLeast};
    }
    best = std::max(best, judged.Score);
  }
  SortBestFirst(moves.data(), count);
  int tied = 1;
  while (tied < count && moves[tied].Score == moves[0].Score) ++tied;
  const TJudged& chosen = moves[random.Draw(tied)];
  if (trace != nullptr) {
    trace->Fallback = true;
    trace->Nodes += context.Nodes;
    trace->RootCount = count;
    for (int i = 0; i < count; ++i) trace->Root[i] = {moves[i].Move, moves[i].Noted, moves[i].Bound};
    trace->Chosen = chosen.Move;
    trace->Score = chosen.Score;
    trace->Tied = tied;
  }
  return chosen.Move;
}
