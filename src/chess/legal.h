// Legal moves.
#pragma once

#include "chess/board.h"
#include "chess/movelist.h"

// True when playing move leaves one of the mover's kings attacked.
bool LeavesKingAttacked(const TPosition& pos, TMove move);

// The legal moves in generation order, into list (emptied first). Castling
// only when asked.
void GenLegalMoves(TMoveList& list, const TPosition& pos, bool castling);

// The legal moves as move strings, castling as king onto rook (e1h1).
TStrArray LegalMoves(const TPosition& pos, bool castling);

// True when playing move leaves the other side in check without a legal
// move. Whether move itself is legal is not looked at. Costs one played move
// unless it gives check.
bool GivesMate(const TPosition& pos, TMove move);
