#include "coach/line.h"

#include "chess/legal.h"
#include "coach/deeper.h"
#include "chess/makemove.h"
#include "chess/material.h"
#include "chess/movetype.h"
#include "chess/san.h"
#include "select/movepicker.h"
#include "select/rootsearch.h"
#include "select/score.h"

namespace {

// The reply that holds move to score: searched against a bound one above the
// score, the search stops at the first reply that reaches it and keeps that
// reply as its killer. The floor lies below the score, so that the reply's
// value comes back exact and not as a bound (ScoreMin would end the search
// without a killer). 0 when no reply does (the move mates or stalemates).
TMove HoldingReply(const TPosition& pos, TMove move, std::int32_t score) {
  if (score == ScoreMax || score == ScoreMin) return 0;
  TRootSearch search(pos, {&move, 1}, TSearchLimits{});
  TReplyPicker picker;
  const std::int32_t bound = search.Score(move, score + 1, score - 1, picker);
  return bound <= score ? picker.Killer : 0;
}

// The follow-up that wins most (the value FollowUpScore counts); 0 when no capture or promotion wins more
// than keeping the material as it is (or there is no legal move).
TMove BestFollowUp(const TPosition& pos) {
  TMoveList legal;
  GenLegalMoves(legal, pos, true);
  const std::int32_t kept = MaterialBalance(pos);
  TMove best = 0;
  std::int32_t bestValue = kept;
  for (const TMove move : legal) {
    if (CapturedPiece(pos, move) == EmptyCell && MoveKind(move) == Kind::None) continue;
    const std::int32_t value = FollowUpValue(pos, move, kept);
    if (value > bestValue) {
      best = move;
      bestValue = value;
    }
  }
  return best;
}

}  // namespace

TProofLine ProveScore(const TPosition& pos, TMove move, std::int32_t score) {
  TProofLine line{.Move = move, .Score = score};
  line.Reply = HoldingReply(pos, move, score);
  if (line.Reply == 0) return line;
  TPosition after = pos;
  MakeMove(after, move);
  line.Reply = FirmestReply(after, score, line.Reply);
  MakeMove(after, line.Reply);
  line.FollowUp = BestFollowUp(after);
  return line;
}

std::vector<TMove> LineMoves(const TProofLine& line) {
  std::vector<TMove> moves{line.Move};
  if (line.Reply != 0) moves.push_back(line.Reply);
  if (line.Reply != 0 && line.FollowUp != 0) moves.push_back(line.FollowUp);
  return moves;
}

std::vector<std::string> LineSANs(const TPosition& pos, const std::vector<TMove>& moves) {
  std::vector<std::string> sans;
  TPosition at = pos;
  for (const TMove move : moves) {
    TMoveList legal;
    GenLegalMoves(legal, at, true);
    sans.push_back(MoveSAN(at, move, legal.View()));
    MakeMove(at, move);
  }
  return sans;
}

std::string LineSAN(const TPosition& pos, const std::vector<TMove>& moves) {
  std::string text = pos.BlackToMove && !moves.empty() ? "..." : "";
  const std::vector<std::string> sans = LineSANs(pos, moves);
  for (size_t i = 0; i < sans.size(); ++i) text += (i > 0 ? " " : "") + sans[i];
  return text;
}
