#include "select/exchange.h"

#include "chess/attackafter.h"
#include "chess/captures.h"
#include "chess/material.h"
#include "chess/mix.h"

namespace {

// The state an exchange value depends on: the cells, the side to move and
// the exchange cell (castling rights and en passant play no part in it).
inline std::uint64_t ExchangeKey(const TSearchNode& node, Cell cell) {
  return node.Hash ^ Mix64(GoldenGamma * static_cast<std::uint64_t>(2 * cell + (node.Pos.BlackToMove ? 1 : 0)));
}

}  // namespace

std::int32_t ExchangeValue(TSearchNode& node, Cell cell, std::int32_t alpha, std::int32_t beta, TLastCapture last,
                           TSearchContext& context) {
  if (SearchCut(context)) return 0;
  const std::int32_t alphaIn = alpha;
  const std::int32_t stand = MoverMaterial(node);
  if (stand >= beta) return stand;
  std::int32_t best = stand;
  if (stand > alpha) alpha = stand;
  // A capture is worth at most the material right after it, since the other
  // side may stand pat.
  if (stand + MaterialValue(node.Pos.Board[cell]) + PromotionGain(Kind::Queen) <= alpha) return best;

  std::uint64_t key = 0;
  if (context.Cache != nullptr) {
    key = ExchangeKey(node, cell);
    if (const TExchangeEntry* entry = context.Cache->Find(key)) {
      if (entry->Bound == TBound::Exact) return entry->Value;
      if (entry->Bound == TBound::Lower && entry->Value >= beta) return entry->Value;
      if (entry->Bound == TBound::Upper && entry->Value <= alpha) return best;
    }
  }

  TCapture captures[MaxCapturesTo];
  const int count = CapturesTo(node.Pos, cell, captures);
  const bool black = node.Pos.BlackToMove;
  int inCheck = -1;  // unknown until a capture needs it
  for (int i = 0; i < count; ++i) {
    if (stand + captures[i].Gain <= alpha) continue;
    if (inCheck < 0)
      inCheck = (last.Move != nullptr && last.SafeBefore ? KingAttackedAfter(node, *last.Move, black)
                                                         : NodeKingAttacked(node, black))
                    ? 1
                    : 0;
    TTakeBack takeBack;
    PlayWithTakeBack(node, captures[i].Move, takeBack);
    if (inCheck ? NodeKingAttacked(node, black) : KingAttackedAfter(node, takeBack, black)) {
      TakeBack(node, takeBack);
      continue;
    }
    const std::int32_t v = -ExchangeValue(node, cell, -beta, -alpha,
                                          {.Move = &takeBack, .SafeBefore = last.Tested, .Tested = true}, context);
    TakeBack(node, takeBack);
    if (context.Stopped) return 0;
    if (v > best) {
      best = v;
      if (v > alpha) {
        alpha = v;
        if (alpha >= beta) break;
      }
    }
  }
  if (context.Cache != nullptr) {
    // Values outside the window are only bounds, and only the window's edge
    // is certain of them.
    if (best >= beta) context.Cache->Store(key, beta, TBound::Lower);
    else if (best > alphaIn) context.Cache->Store(key, best, TBound::Exact);
    else context.Cache->Store(key, alphaIn, TBound::Upper);
  }
  return best;
}
