#include "chess/attack.h"

#include "chess/directions.h"
#include "chess/side.h"

namespace {

bool SliderAttacks(const char* board, Cell cell, int d, char straight, char compound, char queen) {
  Cell c = cell + d;
  while (board[c] == EmptyCell) c += d;
  const char x = board[c];
  return x == straight || x == compound || x == queen;
}

}  // namespace

bool IsCellAttacked(const TPosition& pos, Cell cell, bool byBlack) {
  const char* board = pos.Board.data();
  // A pawn attacks cell from one of its capture steps back.
  const auto& pawnDirs = PawnDirs(byBlack);
  const char pawn = PieceOf('P', byBlack);
  if (board[cell - pawnDirs[1]] == pawn || board[cell - pawnDirs[2]] == pawn) return true;
  const char knight = PieceOf('N', byBlack), archbishop = PieceOf('A', byBlack), chancellor = PieceOf('C', byBlack);
  for (const int d : KnightDirs) {
    const char x = board[cell + d];
    if (x == knight || x == archbishop || x == chancellor) return true;
  }
  const char king = PieceOf('K', byBlack), queen = PieceOf('Q', byBlack);
  const char rook = PieceOf('R', byBlack), bishop = PieceOf('B', byBlack);
  for (const int d : RookDirs) {
    if (board[cell + d] == king) return true;
    if (SliderAttacks(board, cell, d, rook, chancellor, queen)) return true;
  }
  for (const int d : BishopDirs) {
    if (board[cell + d] == king) return true;
    if (SliderAttacks(board, cell, d, bishop, archbishop, queen)) return true;
  }
  return false;
}

void MarkAttackedCells(const TPosition& pos, bool byBlack, TAttackedCells& attacked) {
  attacked.fill(false);
  ForEachOwnPiece(pos, byBlack, [&](Cell from, char) {
    ForEachAttackedCell(pos.Board.data(), from, [&](Cell cell) { attacked[cell] = true; });
  });
}

bool AnyKingAttacked(const TPosition& pos, bool black) {
  const char king = black ? 'k' : 'K';
  for (int file = 0; file < MaxFiles; ++file)
    for (int rank = 0; rank < MaxRanks; ++rank) {
      const Cell cell = CellOf(file, rank);
      if (pos.Board[cell] == king && IsCellAttacked(pos, cell, !black)) return true;
    }
  return false;
}

bool InCheck(const TPosition& pos) { return AnyKingAttacked(pos, pos.BlackToMove); }
