/*
 * Brute-force references for the tactical score. LiteralExchange tries every capture order onto
 * one cell, and LiteralTactical scores a move over every reply and every follow-up. Both use full
 * generation, legality by flipping the side and InCheck, and material counts.
 */
#include "reference/literal.h"

#include <array>

#include "chess/attack.h"
#include "chess/makemove.h"
#include "chess/movegen.h"
#include "select/score.h"

// Negamax over captures onto cell, where the side to move may stop at the current balance.
std::int32_t LiteralExchange(const TPosition& pos, Cell cell) {
  std::int32_t best = MaterialBalance(pos);
  std::array<TMove, MaxMoves> moves;
  int count = 0;
  GenMoves(moves, count, pos, 0);
  for (int i = 0; i < count; ++i) {
    if (MoveTo(moves[i]) != cell) continue;
    TPosition q = pos;
    MakeMove(q, moves[i]);
    TPosition r = q;
    // Flipping the side back lets InCheck test the mover's own king, dropping moves that leave it
    // attacked.
    r.BlackToMove = !r.BlackToMove;
    if (InCheck(r)) continue;
    const std::int32_t v = -LiteralExchange(q, cell);
    if (v > best) best = v;
  }
  return best;
}

// Replies minimise and follow-ups maximise. A reply taking the king gives ScoreMin, and a
// follow-up taking it gives ScoreMax. A quiet follow-up is scored by balance, and a capture by the
// exchange on its cell.
std::int32_t LiteralTactical(const TPosition& pos, TMove move) {
  TPosition a = pos;
  MakeMove(a, move);
  std::array<TMove, MaxMoves> replies;
  int replyCount = 0;
  GenMoves(replies, replyCount, a, 0);
  std::int32_t result = ScoreMax;
  std::array<TMove, MaxMoves> followUps;
  for (int i = 0; i < replyCount; ++i) {
    const TMove reply = replies[i];
    if (PieceKind(a.Board[MoveTo(reply)]) == Kind::King) return ScoreMin;
    TPosition b = a;
    MakeMove(b, reply);
    int followCount = 0;
    GenMoves(followUps, followCount, b, 0);
    const bool inCheck = InCheck(b);
    bool found = false;
    std::int32_t best = ScoreMin;
    for (int j = 0; j < followCount; ++j) {
      const TMove follow = followUps[j];
      const Cell to = MoveTo(follow);
      std::int32_t v;
      if (PieceKind(b.Board[to]) == Kind::King) {
        v = ScoreMax;
      } else {
        TPosition c = b;
        MakeMove(c, follow);
        if (inCheck) {
          TPosition d = c;
          d.BlackToMove = !d.BlackToMove;
          if (InCheck(d)) continue;
        }
        found = true;
        if (b.Board[to] == EmptyCell) {
          c.BlackToMove = !c.BlackToMove;
          v = MaterialBalance(c);
        } else {
          v = -LiteralExchange(c, to);
        }
      }
      if (v > best) best = v;
      // No later follow-up can lower result below this reply's best, so the rest are skipped.
      if (result <= best) break;
    }
    // In check with no legal follow-up and no king capture, the reply scores ScoreMin + 1.
    if (inCheck && !found && best < ScoreMax) best = ScoreMin + 1;
    if (best < result) result = best;
  }
  // When no reply brought result below ScoreMax and the moved-to position isn't in check, the
  // score is 0.
  if (result == ScoreMax && !InCheck(a)) result = 0;
  return result;
}
