// The value of one reply to a root move, for the mover: its follow-ups
// (every capture extended by the exchange search on its cell, every other
// move a material count) under a window.
#pragma once

#include <cstdint>
#include <span>

#include "chess/searchnode.h"
#include "select/searchcontext.h"

// Whether the mover's king is attacked after the reply.
enum class TCheckState : bool { Free, InCheck };

// What ReplyValue reads besides the node (after the reply, the mover to move).
struct TReplyWindow {
  Cell ReplyTo = -1;                       // the reply's to-cell
  TCheckState Check = TCheckState::Free;
  // Out of check: whether the mover has a move that keeps the material.
  bool HasQuietMove = false;
  // The window [Lo, Beta): Lo is ScoreMin when no lower bound is wanted.
  std::int32_t Lo = 0;
  std::int32_t Beta = 0;
  // The mover's material moves in the node, when the caller has them (out of
  // check only); null when not.
  const std::span<const TMove>* Known = nullptr;
  // When given, set to the target of the capture that reached Beta, if one did.
  Cell* Threat = nullptr;
};

// The value under the window: exact when Lo < value < Beta, at most Lo when
// the value is at most Lo, at least Beta when it is at least Beta. The
// caller has ruled out that the mover can capture a king here. node is
// restored before the call returns. When the context's limits cut the
// search the result means nothing.
std::int32_t ReplyValue(TSearchNode& node, const TReplyWindow& window, TSearchContext& context);

// Drops from moves the moves of the side of colour black that surely leave
// its king in check; returns how many remain, in their order.
int KeepCheckEvasions(const TSearchNode& node, bool black, TMove* moves, int count);
