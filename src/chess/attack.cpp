/*
 * Tests whether a colour attacks a cell by looking outward from that cell: pawns one capture step
 * back, knights one jump away, kings one step away, and sliders as the first piece met along each
 * rook and bishop line. MarkAttackedCells goes the other way, from each piece of the colour
 * outward, so many cells are marked in one pass. The king tests are built on IsCellAttacked.
 */
#include "chess/attack.h"

#include "chess/directions.h"
#include "chess/kings.h"
#include "chess/side.h"

namespace {

// Whether the first piece met from cell along d is one of colour byBlack
// that slides along that line (lineClass).
bool SliderAttacks(const char* board, Cell cell, int d, std::uint8_t lineClass, bool byBlack) {
  // The walk stops at the first cell that is not empty, a border '#' included, so only that piece
  // can attack along d.
  Cell c = cell + d;
  while (board[c] == EmptyCell) c += d;
  return (LetterAttacks(board[c], byBlack) & lineClass) != 0;
}

}  // namespace

bool IsCellAttacked(const TPosition& pos, Cell cell, bool byBlack) {
  const char* board = pos.Board.data();
  // A pawn attacks cell from one of its capture steps back.
  const auto& pawnDirs = PawnDirs(byBlack);
  const char pawn = PieceOf('P', byBlack);
  if (board[cell - pawnDirs[1]] == pawn || board[cell - pawnDirs[2]] == pawn) return true;
  for (const int d : KnightDirs)
    if (LetterAttacks(board[cell + d], byBlack) & Attacks::Jump) return true;
  for (const int d : RookDirs) {
    if (LetterAttacks(board[cell + d], byBlack) & Attacks::KingStep) return true;
    if (SliderAttacks(board, cell, d, Attacks::Straight, byBlack)) return true;
  }
  for (const int d : BishopDirs) {
    if (LetterAttacks(board[cell + d], byBlack) & Attacks::KingStep) return true;
    if (SliderAttacks(board, cell, d, Attacks::Diagonal, byBlack)) return true;
  }
  return false;
}

void MarkAttackedCells(const TPosition& pos, bool byBlack, TAttackedCells& attacked) {
  // Cleared first, because the walk below only ever sets cells to true.
  attacked.fill(false);
  ForEachOwnPiece(pos, byBlack, [&](Cell from, char) {
    ForEachAttackedCell(pos.Board.data(), from, [&](Cell cell) { attacked[cell] = true; });
  });
}

bool AnyKingAttacked(const TPosition& pos, bool black) {
  return AnyKing(pos, black, [&](Cell cell) { return IsCellAttacked(pos, cell, !black); });
}

bool InCheck(const TPosition& pos) { return AnyKingAttacked(pos, pos.BlackToMove); }
