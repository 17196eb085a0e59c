// The strict FEN reader for setting up a game: it takes only positions a game
// of the variant can stand in and that game records can carry (PGN readers
// refuse move number 0, counters past four digits and impossible en-passant
// squares). "position fen" keeps the lenient LoadFEN.
#pragma once

#include <string>
#include <string_view>

#include "chess/board.h"
#include "chess/variants.h"

// Readers of game records take counters of at most four digits, in the FEN
// and in the moves' numbers alike. The half-move clock is read as it is; the
// move number must leave room for the longest game that can follow under the
// fifty-move rule: at most 20 pawns of six steps and 38 captures on 10x8,
// 50 moves before each and after the last, (120 + 38 + 1) * 50 = 7950 moves.
constexpr int MaxSetUpCounter = 9999;
constexpr int MaxSetUpMoveNumber = 2000;
static_assert(MaxSetUpMoveNumber + (20 * 6 + 38 + 1) * 50 <= MaxSetUpCounter);

// Reads fen (fields separated by blanks; the two counters may be left out and
// then are 0 and 1) for a game of variant. Returns "" and sets pos when the
// position may be set up; otherwise returns why not, for a person, and leaves
// pos alone.
std::string ReadSetUpFEN(std::string_view fen, const TVariant& variant, TPosition& pos);

// text in double quotes with control bytes written as \xNN, cut to limit
// bytes (marked by ...), so that a message shows exactly what was received.
std::string QuotedText(std::string_view text, std::size_t limit = 100);
