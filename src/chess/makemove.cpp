/*
 * Plays a packed move on the position in place. MakeMove first updates castling rights from the
 * mover and from whatever stands on the target cell, while the board is still unchanged. It then
 * either hands castling to MakeCastling, or clears en passant, lets pawns set or take en passant,
 * sets the half-move clock, writes the piece and flips the side in FinishMove. Counters stop at
 * INT_MAX instead of wrapping.
 */
#include "chess/makemove.h"

#include <climits>

#include "chess/directions.h"
#include "chess/movetype.h"
#include "chess/side.h"

namespace {

// Counters never overflow, whatever a FEN put into them.
std::int32_t Increment(std::int32_t counter) { return counter == INT_MAX ? counter : counter + 1; }

// Drops each right of one colour (first is 0 for white, 2 for black) whose rook file equals file;
// both slots are checked because either may hold that file.
void ClearRight(TCastlingFiles& files, int first, int file) {
  if (files[first] == file) files[first] = NoCastling;
  if (files[first + 1] == file) files[first + 1] = NoCastling;
}

void UpdateCastlingRights(TPosition& pos, Cell from, Cell to, char mover) {
  TCastlingFiles& files = pos.CastlingFiles;
  if (mover == 'K') files[0] = files[1] = NoCastling;
  if (mover == 'k') files[2] = files[3] = NoCastling;
  if (mover == 'R' && RankOf(from) == 0) ClearRight(files, 0, FileOf(from));
  if (mover == 'r' && RankOf(from) == MaxRanks - 1) ClearRight(files, 2, FileOf(from));
  const char target = pos.Board[to];
  // A rook taken on its home rank loses its right too; this reads the board before MakeMove writes
  // the target cell, so the captured piece is still there.
  if (target == 'R' && RankOf(to) == 0) ClearRight(files, 0, FileOf(to));
  if (target == 'r' && RankOf(to) == MaxRanks - 1) ClearRight(files, 2, FileOf(to));
}

// Hot-path writers of the en-passant text; bytes after the terminator do not matter.
void ClearEnPassant(TPosition& pos) {
  pos.EnPassant[0] = '-';
  pos.EnPassant[1] = '\0';
}

void SetEnPassantSquare(TPosition& pos, Cell cell) {
  pos.EnPassant[0] = static_cast<char>('a' + FileOf(cell));
  pos.EnPassant[1] = static_cast<char>('1' + RankOf(cell));
  pos.EnPassant[2] = '\0';
}

void FinishMove(TPosition& pos) {
  if (pos.BlackToMove) pos.FullMoveNumber = Increment(pos.FullMoveNumber);
  pos.BlackToMove = !pos.BlackToMove;
}

// Both cells are emptied first, so a king or rook that lands on the other's
// start cell (or stays on its own) ends up right.
void MakeCastling(TPosition& pos, Cell from, Cell to) {
  const char king = pos.Board[from];
  const char rook = pos.Board[to];
  pos.Board[from] = pos.Board[to] = EmptyCell;
  const int rank = RankOf(from);
  // Index 1 picks the king's and rook's king-side destination files for a 10-file board, 0 for an
  // 8-file one.
  const int w = HasTenFiles(pos) ? 1 : 0;
  const bool kingSide = to > from;
  pos.Board[CellOf(kingSide ? KingSideKingFile[w] : QueenSideKingFile, rank)] = king;
  pos.Board[CellOf(kingSide ? KingSideRookFile[w] : QueenSideRookFile, rank)] = rook;
  pos.HalfMoveClock = Increment(pos.HalfMoveClock);
  ClearEnPassant(pos);
  FinishMove(pos);
}

void MakePawnSpecials(TPosition& pos, TMove move, char mover) {
  const Cell from = MoveFrom(move);
  const Cell to = MoveTo(move);
  const bool black = mover == 'p';
  if (IsEnPassantCapture(pos, move)) {
    // Only ever the enemy pawn beside the mover, whatever the en-passant field said.
    const Cell captured = CellOf(FileOf(to), RankOf(from));
    if (pos.Board[captured] == PieceOf('P', !black)) pos.Board[captured] = EmptyCell;
  }
  const int push = PawnDirs(black)[0];
  // Only a double push sets the square passed over; MakeMove has already cleared the field, so any
  // other pawn move leaves it '-'.
  if (to - from == 2 * push) SetEnPassantSquare(pos, from + push);
}

}  // namespace

bool MakeMove(TPosition& pos, TMove move) {
  const Cell from = MoveFrom(move);
  const Cell to = MoveTo(move);
  const int kind = MoveKind(move);
  const char mover = pos.Board[from];
  UpdateCastlingRights(pos, from, to, mover);
  if (IsCastlingMove(pos, move)) {
    MakeCastling(pos, from, to);
    return true;
  }
  ClearEnPassant(pos);
  const bool pawn = IsPawn(mover);
  if (pawn) MakePawnSpecials(pos, move, mover);
  // Read before the next line overwrites the target, so a capture is still seen; an en-passant
  // capture lands on an empty cell but resets through pawn.
  pos.HalfMoveClock = (pawn || pos.Board[to] != EmptyCell) ? 0 : Increment(pos.HalfMoveClock);
  pos.Board[to] = kind == Kind::None ? mover : PromotedPiece(kind, pos.BlackToMove);
  pos.Board[from] = EmptyCell;
  FinishMove(pos);
  return true;
}

void MakeNullMove(TPosition& pos) {
  ClearEnPassant(pos);
  pos.HalfMoveClock = Increment(pos.HalfMoveClock);
  FinishMove(pos);
}
