// What kind of move a packed move is, on the position it is played from.
#pragma once

#include "chess/board.h"

// Castling is stored as the king moving onto its own rook.
inline bool IsCastlingMove(const TPosition& pos, TMove move) {
  const char mover = pos.Board[MoveFrom(move)];
  const char target = pos.Board[MoveTo(move)];
  return (mover == 'K' && target == 'R') || (mover == 'k' && target == 'r');
}

// The piece a move takes, or EmptyCell: castling moves onto an own rook and
// takes nothing, and an en-passant capture's pawn is not on the target cell.
inline char CapturedPiece(const TPosition& pos, TMove move) {
  return IsCastlingMove(pos, move) ? EmptyCell : pos.Board[MoveTo(move)];
}

// A pawn's diagonal step onto an empty cell, whatever the en-passant field
// says: making it removes an enemy pawn beside the mover, if there is one.
inline bool IsEnPassantCapture(const TPosition& pos, TMove move) {
  const Cell from = MoveFrom(move);
  const Cell to = MoveTo(move);
  return IsPawn(pos.Board[from]) && FileOf(from) != FileOf(to) && pos.Board[to] == EmptyCell;
}
