// The one move-ordering object of the tactical search. The replies to each
// root move are tried in the picker's order: the reply that refuted the last
// root move (the killer) first, then captures (most valuable victim, then
// least valuable capturer), then promotions, then the moves of the piece
// the mover last threatened, then the rest in generation order. The root
// moves and the mover's follow-up captures get their keys here too.
#pragma once

#include <span>

#include "chess/attack.h"
#include "chess/board.h"
#include "chess/captures.h"

// Key of a capture by the side to move, for trying the biggest gain first
// and then the least valuable capturer: the gain times 16 less the
// capturer's kind.
int CaptureKey(const TPosition& pos, TMove move);

// Sorts keyed moves by key, highest first (not stable).
void SortByKey(std::span<TScoredMove> moves);

class TReplyPicker {
 public:
  // The reply that refuted the last root move: tried first after each root
  // move, replaced by the reply that refutes the next one (0 for none).
  TMove Killer = 0;
  // The target of the mover's capture that beat the killer reply after the
  // current root move: moving that piece away is the likeliest refutation
  // (-1 for none). Cleared for each root move.
  Cell Threatened = -1;

  // Puts the replies with a key first, highest key first, and the others
  // behind them in the order given, into out; returns how many have a key.
  // Most replies have none, so only a few are sorted.
  int Order(const TPosition& pos, std::span<const TMove> replies, TScoredMove* out) const;

 private:
  int Key(const TPosition& pos, TMove move) const;
};

// The root moves in search order, as indices into moves: by a cheap guess
// at each move's score (what it captures or promotes to, less the moving
// piece when the other side attacks its cell), highest first, then in the
// order given.
void OrderRootMoves(const TPosition& pos, std::span<const TMove> moves, int* order);
