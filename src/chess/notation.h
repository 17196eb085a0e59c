// Castling notation of the interface, and playing interface move strings.
#pragma once

#include <string>
#include <string_view>

#include "chess/board.h"

// Plays one interface move string on pos, converting the variant's castling
// notation to king-onto-rook. Refuses (logs, returns false, changes nothing)
// a move whose squares are not squares of this board or whose from-square is empty.
bool PlayMove(TPosition& pos, std::string_view move, std::string_view variant);

// The chosen move (castling as king onto rook) in the variant's interface notation;
// pos is the position before the move.
std::string OutputMove(const TPosition& pos, std::string_view move, std::string_view variant);
