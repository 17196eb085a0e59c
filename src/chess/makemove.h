// Playing a packed move on a position in place.
#pragma once

#include "chess/board.h"

// Plays move (castling as king onto own rook) and flips the side to move.
// Accepts any move; always returns true.
bool MakeMove(TPosition& pos, TMove move);
