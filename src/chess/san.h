// Moves in standard algebraic notation (SAN), as game records write them.
#pragma once

#include <span>
#include <string>

#include "chess/board.h"

enum class TCastlingSide { None, King, Queen };

// The side a castling move (king onto its own rook) castles to; None for any
// other move.
TCastlingSide CastlingSideOf(const TPosition& pos, TMove move);

// The SAN of a legal move of pos: O-O / O-O-O for castling, the piece letter
// (A and C for the compound pieces), the file, rank or square that tells it
// from a twin among legal, x for a capture, =X for a promotion, and + or #
// when it checks or mates. legal holds every legal move of pos.
std::string MoveSAN(const TPosition& pos, TMove move, std::span<const TMove> legal);
