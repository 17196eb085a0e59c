// Playing a packed move on a position in place.
#pragma once

#include "chess/board.h"

// Plays move (castling as king onto own rook) and flips the side to move.
// Accepts any move; always returns true.
bool MakeMove(TPosition& pos, TMove move);

// The side to move passes: the en-passant square is cleared, the half-move
// clock goes on and the full-move number too after black. Any position.
void MakeNullMove(TPosition& pos);
