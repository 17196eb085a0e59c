/*
 * Gives moves their sort keys for the tactical search. OrderRootMoves ranks root moves by RootKey,
 * a cheap material guess. TReplyPicker::Key ranks replies: the killer first, then captures, then
 * promotions, then moves of the Threatened piece, with every other reply keyed 0. Order sorts only
 * the keyed replies and appends the rest in their given order, reading Killer and Threatened as
 * they stand at the call.
 */
#include "select/movepicker.h"

#include <algorithm>
#include <array>

#include "chess/material.h"
#include "chess/movegen.h"
#include "chess/movetype.h"

namespace {

// The guess at a root move's score (attacked: the cells the other side attacks).
int RootKey(const TPosition& pos, TMove move, const TAttackedCells& attacked) {
  const Cell from = MoveFrom(move);
  const Cell to = MoveTo(move);
  const char mover = pos.Board[from];
  const char target = pos.Board[to];
  // A castling move's target holds the mover's own rook, so it is keyed 0 before that rook could
  // count as a gain.
  if (IsCastlingMove(pos, move)) return 0;
  int key = MaterialValue(target) + PromotionGain(MoveKind(move));
  // On an attacked cell the mover is assumed lost: a pawn taking a knight there keys knight less
  // pawn, and a promotion loses the new piece instead.
  if (attacked[to]) key -= MoveKind(move) != Kind::None ? KindValue[MoveKind(move)] : MaterialValue(mover);
  return key;
}

}  // namespace

int CaptureKey(const TPosition& pos, TMove move) {
  const int gain = MaterialValue(pos.Board[MoveTo(move)]) + PromotionGain(MoveKind(move));
  return gain * 16 - PieceKind(pos.Board[MoveFrom(move)]);
}

void SortByKey(std::span<TScoredMove> moves) {
  std::sort(moves.begin(), moves.end(), [](const TScoredMove& x, const TScoredMove& y) { return x.Key > y.Key; });
}

int TReplyPicker::Key(const TPosition& pos, TMove move) const {
  // Sits above every capture key, so the killer is tried first.
  if (move == Killer) return 1 << 20;
  const char target = pos.Board[MoveTo(move)];
  if (target != EmptyCell) return 1000 + MaterialValue(target) * 16 - PieceKind(pos.Board[MoveFrom(move)]);
  if (MoveKind(move) != Kind::None) return 500 + MoveKind(move);
  // Key 0 means unkeyed, and Order relies on that.
  return MoveFrom(move) == Threatened ? 1 : 0;
}

int TReplyPicker::Order(const TPosition& pos, std::span<const TMove> replies, TScoredMove* out) const {
  int keyed = 0;
  for (TMove move : replies)
    if (const int key = Key(pos, move); key != 0) out[keyed++] = {move, key};
  SortByKey({out, static_cast<std::size_t>(keyed)});
  int next = keyed;
  // A second pass recomputes each key, so unkeyed replies keep their given order.
  for (TMove move : replies)
    if (Key(pos, move) == 0) out[next++] = {move, 0};
  return keyed;
}

void OrderRootMoves(const TPosition& pos, std::span<const TMove> moves, int* order) {
  TAttackedCells attacked;
  MarkAttackedCells(pos, !pos.BlackToMove, attacked);
  struct TRootEntry {
    int Index;
    int Key;
  };
  std::array<TRootEntry, MaxMoves> entries;
  const int count = static_cast<int>(moves.size());
  for (int i = 0; i < count; ++i) entries[i] = {i, RootKey(pos, moves[i], attacked)};
  std::sort(entries.begin(), entries.begin() + count, [](const TRootEntry& x, const TRootEntry& y) {
    // std::sort is not stable, so equal keys fall back to the index to keep the order fixed.
    return x.Key != y.Key ? x.Key > y.Key : x.Index < y.Index;
  });
  for (int i = 0; i < count; ++i) order[i] = entries[i].Index;
}
