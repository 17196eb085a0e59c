// Castling notation of the interface, and playing interface move strings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "chess/board.h"

// The legal move of the side to move that an interface move string names:
// castling in the variant's notation, or as the king onto its own rook; a
// promotion letter in either case, none meaning a queen. Nothing when the
// text names no legal move (a fifth character that is no promotion letter
// included). Logs a castling conversion and a promotion without letter.
std::optional<TMove> FindInterfaceMove(const TPosition& pos, std::string_view move, std::string_view variant);

// Plays the legal move that move names (FindInterfaceMove) on pos; false,
// changing nothing, when it names none (logged).
bool PlayMove(TPosition& pos, std::string_view move, std::string_view variant);

// The null move "0000": the side to move passes, the en-passant square is
// cleared and the counters go on as after a quiet move. False, changing
// nothing, when the side to move is in check (passing would leave its king
// to be taken).
bool PlayNullMove(TPosition& pos);

// A move of pos (castling as king onto rook) in the variant's interface
// notation: the one place where a chosen move becomes text.
std::string OutputMove(const TPosition& pos, TMove move, std::string_view variant);
