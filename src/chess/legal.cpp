#include "chess/legal.h"

#include <array>

#include "chess/attack.h"
#include "chess/directions.h"
#include "chess/kings.h"
#include "chess/makemove.h"
#include "chess/movegen.h"
#include "chess/movetype.h"
#include "chess/side.h"
#include "chess/steps.h"

bool LeavesKingAttacked(const TPosition& pos, TMove move) {
  TPosition after = pos;
  MakeMove(after, move);
  after.BlackToMove = pos.BlackToMove;
  return InCheck(after);
}

namespace {

// What the filter knows about the mover's king before looking at the moves.
struct TKingSafety {
  int KingCount = 0;
  Cell King = 0;
  bool Checked = false;
  int PinnedCount = 0;
  std::array<Cell, 8> Pinned{};
};

// An own piece is pinned when the next piece behind it on a line from the
// king is an enemy slider moving along that line.
void FindPins(const TPosition& pos, TKingSafety& safety) {
  const bool black = pos.BlackToMove;
  const char* board = pos.Board.data();
  WalkSteps(CellLines, safety.King, [&](TStep step) {
    const Cell candidate = FirstNonEmpty(board, safety.King, step.Dir);
    if (IsOwnPiece(board[candidate], black) &&
        (LetterAttacks(board[FirstNonEmpty(board, candidate, step.Dir)], !black) & step.Class))
      safety.Pinned[safety.PinnedCount++] = candidate;
    return TWalk::EndLine;
  });
}

bool IsPinned(const TKingSafety& safety, Cell cell) {
  for (int i = 0; i < safety.PinnedCount; ++i)
    if (safety.Pinned[i] == cell) return true;
  return false;
}

// Only moves that can expose a king need the full make-and-test: king moves
// (castling included), moves out of check, pinned pieces and en passant.
bool NeedsFullTest(const TPosition& pos, const TKingSafety& safety, TMove move) {
  const Cell from = MoveFrom(move);
  return from == safety.King || safety.Checked || IsPinned(safety, from) || IsEnPassantCapture(pos, move);
}

bool IsLegal(const TPosition& pos, const TKingSafety& safety, TMove move) {
  if (safety.KingCount == 0) return true;
  if (safety.KingCount > 1 || NeedsFullTest(pos, safety, move)) return !LeavesKingAttacked(pos, move);
  return true;
}

}  // namespace

void GenLegalMoves(TMoveList& list, const TPosition& pos, bool castling) {
  TMoveList moves;
  GenMoves(moves, pos, castling ? goCastling : 0);
  TKingSafety safety;
  const TKings kings = FindKings(pos, pos.BlackToMove);
  safety.KingCount = kings.Count;
  safety.King = kings.Last;
  if (safety.KingCount == 1) {
    const bool black = pos.BlackToMove;
    safety.Checked = IsCellAttacked(pos, safety.King, !black);
    FindPins(pos, safety);
  }
  list.Clear();
  for (const TMove move : moves)
    if (IsLegal(pos, safety, move)) list.Add(move);
}

TStrArray LegalMoves(const TPosition& pos, bool castling) {
  TMoveList moves;
  GenLegalMoves(moves, pos, castling);
  TStrArray strings;
  strings.reserve(static_cast<size_t>(moves.Count));
  for (const TMove move : moves) strings.push_back(MoveToStr(move));
  return strings;
}

bool GivesMate(const TPosition& pos, TMove move) {
  TPosition after = pos;
  MakeMove(after, move);
  if (!InCheck(after)) return false;
  TMoveList replies;
  GenLegalMoves(replies, after, false);
  return replies.Empty();
}
