#include "chess/attack.h"

#include "chess/directions.h"
#include "chess/kings.h"
#include "chess/side.h"
#include "chess/steps.h"

bool IsCellAttacked(const TPosition& pos, Cell cell, bool byBlack) {
  const char* board = pos.Board.data();
  // A pawn attacks cell from one of its capture steps back.
  const auto& pawnDirs = PawnDirs(byBlack);
  const char pawn = PieceOf('P', byBlack);
  if (board[cell - pawnDirs[1]] == pawn || board[cell - pawnDirs[2]] == pawn) return true;
  const bool jumped = WalkKindSteps<Kind::Knight>(cell, [&](TStep step) {
    return (LetterAttacks(board[step.To], byBlack) & Attacks::Jump) ? TWalk::Finish : TWalk::EndLine;
  });
  return jumped || WalkSteps(CellLines, cell, [&](TStep step) { return LineAttackerMet(board, step, byBlack); });
}

void MarkAttackedCells(const TPosition& pos, bool byBlack, TAttackedCells& attacked) {
  attacked.fill(false);
  ForEachOwnPiece(pos, byBlack, [&](Cell from, char) {
    ForEachAttackedCell(pos.Board.data(), from, [&](Cell cell) { attacked[cell] = true; });
  });
}

bool AnyKingAttacked(const TPosition& pos, bool black) {
  return AnyKing(pos, black, [&](Cell cell) { return IsCellAttacked(pos, cell, !black); });
}

bool InCheck(const TPosition& pos) { return AnyKingAttacked(pos, pos.BlackToMove); }
