// Legal moves.
#pragma once

#include <span>

#include "chess/board.h"
#include "chess/movelist.h"

// True when playing move leaves one of the mover's kings attacked.
bool LeavesKingAttacked(const TPosition& pos, TMove move);

// Writes the legal moves in generation order into out (MaxMoves entries are
// always enough) and returns their number. Castling only when asked.
int GenLegalMoves(std::span<TMove> out, const TPosition& pos, bool castling);
// The same into a list, emptied first.
void GenLegalMoves(TMoveList& list, const TPosition& pos, bool castling);

// The legal moves as move strings, castling as king onto rook (e1h1).
TStrArray LegalMoves(const TPosition& pos, bool castling);

// True when playing move leaves the other side in check without a legal
// move. Whether move itself is legal is not looked at. Costs one played move
// unless it gives check.
bool GivesMate(const TPosition& pos, TMove move);
