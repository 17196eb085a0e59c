// Self-checks of a position, for tests, tools and fuzz targets: each returns
// what is wrong, or an empty text when nothing is.
#pragma once

#include <string>

#include "chess/board.h"

// The cell of the only king of a colour, -1 when there is none or several.
Cell OnlyKing(const TPosition& pos, bool black);

// What every position the engine holds must satisfy, whatever FEN made it:
// every cell holds a border, empty or piece character, every cell off the
// 10x8 area is border (which keeps the generator's walks inside the array),
// castling entries are files or NoCastling, the en-passant text is terminated.
std::string PositionFault(const TPosition& pos);

// What a position reached by legal play also satisfies: every castling right
// names a rook of its colour on its home rank, on the proper side of the only
// king of that colour, which stands on that rank; an en-passant square is an
// empty square a pawn of the side not to move has just passed over.
std::string GameFault(const TPosition& pos);
