#include "chess/legal.h"

#include <array>

#include "chess/attack.h"
#include "chess/directions.h"
#include "chess/kings.h"
#include "chess/makemove.h"
#include "chess/movegen.h"
#include "chess/movetype.h"
#include "chess/side.h"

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
void FindPins(const TPosition& pos, TKingSafety& safety, std::span<const int> dirs, std::uint8_t lineClass) {
  const bool black = pos.BlackToMove;
  for (const int d : dirs) {
    Cell c = safety.King + d;
    while (pos.Board[c] == EmptyCell) c += d;
    if (!IsOwnPiece(pos.Board[c], black)) continue;
    const Cell candidate = c;
    c += d;
    while (pos.Board[c] == EmptyCell) c += d;
    if (LetterAttacks(pos.Board[c], !black) & lineClass) safety.Pinned[safety.PinnedCount++] = candidate;
  }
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

int GenLegalMoves(std::span<TMove> out, const TPosition& pos, bool castling) {
  std::array<TMove, MaxMoves> moves;
  int count = 0;
  GenMoves(moves, count, pos, castling ? goCastling : 0);
  TKingSafety safety;
  const TKings kings = FindKings(pos, pos.BlackToMove);
  safety.KingCount = kings.Count;
  safety.King = kings.Last;
  if (safety.KingCount == 1) {
    const bool black = pos.BlackToMove;
    safety.Checked = IsCellAttacked(pos, safety.King, !black);
    FindPins(pos, safety, RookDirs, Attacks::Straight);
    FindPins(pos, safety, BishopDirs, Attacks::Diagonal);
  }
  int legal = 0;
  for (int i = 0; i < count; ++i)
    if (IsLegal(pos, safety, moves[i])) AppendMove(out, legal, moves[i]);
  return legal;
}

void GenLegalMoves(TMoveList& list, const TPosition& pos, bool castling) {
  list.Count = GenLegalMoves(list.Moves, pos, castling);
}

TStrArray LegalMoves(const TPosition& pos, bool castling) {
  std::array<TMove, MaxMoves> moves;
  const int count = GenLegalMoves(moves, pos, castling);
  TStrArray strings;
  strings.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) strings.push_back(MoveToStr(moves[i]));
  return strings;
}

bool GivesMate(const TPosition& pos, TMove move) {
  TPosition after = pos;
  MakeMove(after, move);
  if (!InCheck(after)) return false;
  std::array<TMove, MaxMoves> replies;
  return GenLegalMoves(replies, after, false) == 0;
}
