// The draws a game record needs besides mate: what repetition compares, and
// which side still has the material to mate.
#pragma once

#include <span>
#include <string>

#include "chess/board.h"

// What makes two positions the same for repetition: placement, side to move,
// castling rights, and the en-passant square only when one of legal (the legal
// moves of pos) takes there.
std::string RepetitionKey(const TPosition& pos, std::span<const TMove> legal);

// False when the given side could not mate by any series of moves: it has
// nothing but kings, or one knight or bishop while the other side has nothing
// but kings, or the board holds no piece but kings and bishops and every
// bishop stands on squares of one colour. Everything else counts as mating
// material.
bool CanMate(const TPosition& pos, bool black);

// Neither side can mate: bare kings, a single knight or bishop on the board,
// or only bishops, all on squares of one colour.
bool InsufficientMaterial(const TPosition& pos);
