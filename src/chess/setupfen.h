// The strict FEN reader for setting up a game: it takes only positions a game
// of the variant can stand in and that game records can carry (PGN readers
// refuse move number 0, counters past four digits and impossible en-passant
// squares). "position fen" keeps the lenient LoadFEN.
#pragma once

#include <string>
#include <string_view>

#include "chess/board.h"
#include "chess/variants.h"

// Counters above this are refused: readers of game records take no more, and
// no game under the fifty-move rule gets near it.
constexpr int MaxSetUpCounter = 9999;

// Reads fen (fields separated by blanks; the two counters may be left out and
// then are 0 and 1) for a game of variant. Returns "" and sets pos when the
// position may be set up; otherwise returns why not, for a person, and leaves
// pos alone.
std::string ReadSetUpFEN(std::string_view fen, const TVariant& variant, TPosition& pos);

// text in double quotes with control bytes written as \xNN, cut to limit
// bytes (marked by ...), so that a message shows exactly what was received.
std::string QuotedText(std::string_view text, std::size_t limit = 100);
