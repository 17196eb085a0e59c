// The move choice of orvane-random: a uniformly drawn legal move.
#pragma once

#include <string>

#include "chess/board.h"

// A legal move drawn uniformly (castling as king onto rook). The position
// must have a legal move.
std::string RandomMove(const TPosition& pos);
