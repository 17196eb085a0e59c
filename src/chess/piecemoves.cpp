/*
 * Generates the moves of a single piece on a cell, appending them to a caller's span with a
 * running count. Stepping and sliding pieces walk a step set. Pawns take a push and two diagonals
 * from pawnDirs, and a move onto the first or last rank becomes one move per promotion kind. The
 * option flags widen the output to cells held by own pieces (goOwnPieces) or to every diagonal
 * pawn square (goPawnAttacks), or drop pushes that do not promote (goNoQuietPushes).
 */
#include "chess/directions.h"
#include "chess/movegen.h"
#include "chess/side.h"
#include "chess/steps.h"

void GenPieceMoves(std::span<TMove> moves, int& count, const TPosition& pos, Cell from, const TStepSet& steps,
                   TGenOptions options) {
  const char* board = pos.Board.data();
  const bool ownPieces = (options & goOwnPieces) != 0;
  ForEachReachedCell(board, TPieceSteps{1, {steps, {}}}, from, [&](Cell to) {
    // Unless own-piece targets are wanted, a reached cell that holds a piece of the side to move
    // is skipped.
    if (ownPieces || !IsOwnPiece(board[to], pos.BlackToMove)) AppendMove(moves, count, EncodeMove(from, to, 0));
  });
}

namespace {

// En passant exists only where chess has one: the named target is empty, lies
// on the sixth rank (third for Black) and an enemy pawn stands right behind it.
// The board is looked at first: it rules out almost every cell without
// reading the text.
bool IsEnPassantTarget(const TPosition& pos, Cell target, bool white) {
  // Returning early on the board test means the text is read only for the few cells on the right
  // rank with an enemy pawn next to them. For White the target must be on rank index 5 with 'p' on
  // target - 1; for Black it must be on rank index 2 with 'P' on target + 1.
  if (white ? RankOf(target) != 5 || pos.Board[target - 1] != 'p' : RankOf(target) != 2 || pos.Board[target + 1] != 'P')
    return false;
  const std::string_view text = EnPassantText(pos);
  // The text must name exactly this cell. For example, file 4 and rank 5 must read "e6".
  return text.size() == 2 && text[0] == 'a' + FileOf(target) && text[1] == '1' + RankOf(target);
}

void AddPawnMove(std::span<TMove> moves, int& count, const TPosition& pos, Cell from, Cell to) {
  const int rank = RankOf(to);
  // Ranks 0 and MaxRanks - 1 are the promotion ranks for either colour, because a pawn only
  // reaches the far one.
  if (rank != 0 && rank != MaxRanks - 1) {
    AppendMove(moves, count, EncodeMove(from, to, 0));
    return;
  }
  // Ten-file boards use the first six entries of PromotionKinds; other boards use the first four.
  const int kinds = HasTenFiles(pos) ? 6 : 4;
  for (int i = 0; i < kinds; ++i) AppendMove(moves, count, EncodeMove(from, to, PromotionKinds[i]));
}

bool IsPawnDiagonalTarget(const TPosition& pos, Cell to, bool white, bool pawnAttacks, bool ownPieces) {
  const char x = pos.Board[to];
  const bool black = !white;
  // An enemy piece is always a diagonal target, an own piece only with goOwnPieces, and an empty
  // cell only when attack squares are asked for or it is the en-passant target.
  if (IsEnemyPiece(x, black)) return true;
  if (ownPieces && IsOwnPiece(x, black)) return true;
  if (x != EmptyCell) return false;
  return pawnAttacks || IsEnPassantTarget(pos, to, white);
}

}  // namespace

void GenPawnMoves(std::span<TMove> moves, int& count, const TPosition& pos, Cell from, std::span<const int, 3> pawnDirs,
                  TGenOptions options) {
  const bool pawnAttacks = (options & goPawnAttacks) != 0;
  const bool ownPieces = (options & goOwnPieces) != 0;
  const int forward = pawnDirs[0];
  // The colour follows from the sign of the forward step: positive means White.
  const bool white = forward > 0;
  // In attack mode there are no pushes at all, only the two diagonals.
  if (!pawnAttacks) {
    const Cell to = from + forward;
    const bool promotes = RankOf(to) == 0 || RankOf(to) == MaxRanks - 1;
    // A push that promotes is kept even with goNoQuietPushes. The double step sits inside this
    // test, so a blocked single step or a dropped quiet push removes it as well.
    if (pos.Board[to] == EmptyCell && (promotes || !(options & goNoQuietPushes))) {
      AddPawnMove(moves, count, pos, from, to);
      const int rank = RankOf(from);
      const bool onStartRank = white ? rank == 1 : rank == MaxRanks - 2;
      // The double step is appended directly rather than through AddPawnMove. From the start rank
      // it lands two ranks on, which is never a promotion rank on eight ranks.
      if (onStartRank && pos.Board[to + forward] == EmptyCell)
        AppendMove(moves, count, EncodeMove(from, to + forward, 0));
    }
  }
  for (int i = 1; i <= 2; ++i) {
    const Cell to = from + pawnDirs[i];
    if (IsPawnDiagonalTarget(pos, to, white, pawnAttacks, ownPieces)) AddPawnMove(moves, count, pos, from, to);
  }
}
