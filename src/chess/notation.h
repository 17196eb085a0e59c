// Castling notation of the interface, and playing interface move strings.
#pragma once

#include <string>
#include <string_view>

#include "chess/board.h"

// Plays one interface move string on pos, converting the variant's castling
// notation to king-onto-rook. Refuses (logs, returns false, changes nothing)
// a move whose squares are not squares of this board or whose from-square is empty.
// The promotion letter is read in either case; a pawn move onto its last rank
// without one (or with a letter that names no promotion piece) promotes to a
// queen, logged. Nothing else about the move is checked.
bool PlayMove(TPosition& pos, std::string_view move, std::string_view variant);

// A move of pos (castling as king onto rook) in the variant's interface
// notation: the one place where a chosen move becomes text.
std::string OutputMove(const TPosition& pos, TMove move, std::string_view variant);
