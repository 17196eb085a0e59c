// Attack tests.
#pragma once

#include <array>

#include "chess/board.h"

// True when a piece of the given colour could capture on cell (pawns by their
// diagonals, sliders up to the first occupied cell).
bool IsCellAttacked(const TPosition& pos, Cell cell, bool byBlack);

// Every cell IsCellAttacked finds attacked by the given colour, at once: for
// a whole set of cells, one walk over that colour's pieces. Border cells
// next to the board may be marked too.
using TAttackedCells = std::array<bool, BoardCells>;
void MarkAttackedCells(const TPosition& pos, bool byBlack, TAttackedCells& attacked);

// True when any king of the given colour is attacked by the other colour.
bool AnyKingAttacked(const TPosition& pos, bool black);

// True when any king of the side to move is attacked by the other side.
bool InCheck(const TPosition& pos);
