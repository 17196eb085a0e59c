// FEN reading and writing, and the board picture.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "chess/board.h"

// Raised by LoadFEN for a missing field or a counter that is not a number.
struct TFenError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Sets every field of pos from a six-field FEN of 8 or 10 files. Fields are
// written in order, so a failure leaves the earlier ones set: load into a copy
// when the old position must survive. Counters beyond 32 bits are clamped.
void LoadFEN(TPosition& pos, std::string_view fen);

// A position loaded from a FEN into a zeroed record; throws TFenError as LoadFEN does.
TPosition PositionFromFEN(std::string_view fen);

// The six-field FEN of pos, 8 or 10 files wide. Castling rights are written as
// the files of their rooks (HAha), which LoadFEN reads back to the same rights.
std::string WriteFEN(const TPosition& pos);

// The same FEN with castling in the form most game-record readers take
// (X-FEN): K/Q (k/q) for a right whose rook is the outermost on its side, the
// rook's file letter otherwise.
std::string WriteXFEN(const TPosition& pos);

// Fills Board from the placement field; never writes past file j or rank 1.
void LoadPlacement(TPosition& pos, std::string_view placement);

// Castling rook files for a KQkq or file-letter field, read from pos.Board.
TCastlingFiles LoadCastling(std::string_view field, const TPosition& pos);

// First character of text that also occurs in set, or '-'.
char FirstCharIn(std::string_view text, std::string_view set);

// The multi-line board picture printed by "board".
std::string BoardText(const TPosition& pos);
