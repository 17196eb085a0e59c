#include "coach/deeper.h"

#include <algorithm>

#include "chess/attack.h"
#include "chess/legal.h"
#include "chess/makemove.h"
#include "chess/material.h"
#include "chess/movetype.h"
#include "select/choice.h"
#include "select/random.h"
#include "select/rootsearch.h"
#include "select/score.h"

namespace {

// The best three-ply score of the side to move in pos: ScoreMin + 1 when it
// is mated or every move of it is, 0 when it is stalemated. Exact up to
// enough: once a move scores above it the search stops, and the score comes
// back above enough but maybe below the best. A move is searched only until
// it shows it does not beat the best so far.
std::int32_t BestOver(const TPosition& pos, std::int32_t enough) {
  TMoveList legal;
  GenLegalMoves(legal, pos, true);
  if (legal.Empty()) return InCheck(pos) ? ScoreMin + 1 : 0;
  TRootSearch search(pos, legal.View(), TSearchLimits{});
  TReplyPicker picker;
  std::int32_t best = ScoreMin;
  for (int i = 0; i < legal.Size() && best <= enough && best != ScoreMax; ++i)
    best = std::max(best, search.Score(legal[search.Order[i]], best, picker));
  return best;
}

// Orvane's full-strength choice among moves (legal in pos, not empty): their
// three plies, then their positional terms, drawn with a fixed seed.
TMove FullStrengthAmong(const TPosition& pos, const TMoveList& moves) {
  if (moves.Size() == 1) return moves[0];
  TRandom random(1);
  const TChoiceInput input{.Position = pos, .Legal = moves.View(), .History = {}, .Limits = {}};
  return ChooseMove(input, random);
}

}  // namespace

std::int32_t FollowUpValue(const TPosition& pos, TMove move, std::int32_t material) {
  if (CapturedPiece(pos, move) != EmptyCell) {
    TPosition after = pos;
    MakeMove(after, move);
    return -ExchangeScore(after, MoveTo(move));
  }
  return material + PromotionGain(MoveKind(move)) + (IsEnPassantCapture(pos, move) ? KindValue[Kind::Pawn] : 0);
}

std::int32_t FollowUpScore(const TPosition& pos) {
  TMoveList legal;
  GenLegalMoves(legal, pos, true);
  if (legal.Empty()) return InCheck(pos) ? ScoreMin + 1 : 0;
  const std::int32_t material = MaterialBalance(pos);
  std::int32_t best = ScoreMin;
  for (const TMove move : legal) {
    best = std::max(best, FollowUpValue(pos, move, material));
  }
  return best;
}

TMove FirmestReply(const TPosition& after, std::int32_t score, TMove fallback) {
  TMoveList legal, holding;
  GenLegalMoves(legal, after, true);
  // A reply that takes nothing, promotes nothing and gives no check leaves
  // the mover a quiet move and its material: it holds a lower score only
  // when it is the only kind of move the mover has left, which a check does.
  const std::int32_t kept = -MaterialBalance(after);
  for (const TMove reply : legal) {
    const bool quiet = CapturedPiece(after, reply) == EmptyCell && MoveKind(reply) == Kind::None;
    TPosition next = after;
    MakeMove(next, reply);
    if (quiet && score < kept && !InCheck(next)) continue;
    if (FollowUpScore(next) == score) holding.Add(reply);
  }
  return holding.Empty() ? fallback : FullStrengthAmong(after, holding);
}

TMove FirmestMove(const TPosition& pos, const TMoveList& moves, TMove fallback) {
  if (moves.Empty()) return fallback;
  if (moves.Size() == 1) return moves[0];
  TMoveList firmest;
  std::int32_t left = ScoreMin;
  for (const TMove move : moves) {
    TPosition after = pos;
    MakeMove(after, move);
    // A move that leaves the other side more than the firmest so far is out,
    // however much more.
    const std::int32_t against = BestOver(after, left == ScoreMin ? ScoreMax : -left);
    // What the other side keeps at best is what the mover loses at worst.
    const std::int32_t value = against == ScoreMin + 1 ? ScoreMax : against == ScoreMax ? ScoreMin + 1 : -against;
    if (value > left) firmest.Clear();
    if (value >= left) {
      firmest.Add(move);
      left = value;
    }
  }
  return FullStrengthAmong(pos, firmest);
}
