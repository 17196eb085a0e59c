// The move choice of orvane: tactical search, positional score, random pick among equals.
#pragma once

#include <string>

#include "chess/board.h"

// The chosen move as MoveToStr writes it (castling as king onto rook).
// The position must have a legal move.
std::string BestMove(const TPosition& pos);
