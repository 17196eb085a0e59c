// The choice when the limits cut the search before any legal move was scored.
#pragma once

#include <span>

#include "chess/board.h"
#include "select/choicetrace.h"
#include "select/random.h"

// The legal move (of legal, not empty) that keeps the most material once the
// exchange on its target cell is played out (the other side recaptures only
// where that pays it), drawn at random among equals. A castling move is
// judged by the material it leaves: its target is the rook's cell. The
// exchange searches count about a millisecond's nodes at most in all; the
// moves left then are judged at worst, which never rates a move above what
// it keeps. With a trace, notes each move's material and its bound there.
TMove ExchangeFallback(const TPosition& pos, std::span<const TMove> legal, TRandom& random, TChoiceTrace* trace);
