// Generators for the search: captures onto one cell, the moves that change
// the material, and whether a quiet move exists.
#pragma once

#include <span>

#include "chess/board.h"
#include "chess/movelist.h"

// A move with its order key kept beside it (higher first), so that the move
// itself stays a plain packed move.
struct TScoredMove {
  TMove Move;
  int Key;
};
using TScoredMoveList = TFixedList<TScoredMove, MaxMoves>;

// A capture onto one cell with its material gain for the capturer (victim
// plus promotion) and its place in the search order (lower first).
struct TCapture {
  TMove Move;
  int Gain;
  int Order;
};

// At most 16 source cells (8 knight jumps, the first piece on each of 8
// lines) can reach one cell, and a pawn makes at most 6 moves there.
constexpr int MaxCapturesTo = 128;
using TCaptureList = TFixedList<TCapture, MaxCapturesTo>;

// Every move of the side to move whose to-cell is cell, when cell holds a
// piece of the other side: exactly the moves of GenMoves (no options) with
// that to-cell, sorted least valuable attacker first (queen promotions first
// among a pawn's), the king last. out is emptied first.
void CapturesTo(const TPosition& pos, Cell cell, TCaptureList& out);

// The moves of the side to move that change the material: every capture of
// a piece (exactly those of GenMoves with an occupied to-cell), en passant
// and every promotion. Together with HasQuietMove, which stands for the other
// moves onto empty cells, pawn pushes included (all worth the material as it
// is), they give every move's material. moves is emptied first.
void MaterialMoves(const TPosition& pos, TMoveList& moves);

// MaterialMoves of pos from those of a position it differs from only in that
// one piece of the side to move stood on from and now stands on to (which
// was empty or held a piece of the other side): the same moves, in another
// order, for a fraction of the work. before holds MaterialMoves of that
// position; the side to move and the en passant field must be the same, and
// the piece that moved may have promoted. moves is emptied first.
void MaterialMovesAfterMove(const TPosition& pos, Cell from, Cell to, std::span<const TMove> before,
                            TMoveList& moves);

// True when the side to move has a move onto an empty cell other than en
// passant: such a move keeps the material or, promoting, raises it.
bool HasQuietMove(const TPosition& pos);

// True when the pieces of colour black, to move or not, have the moves
// HasQuietMove looks for onto at least two different cells. Then a move of
// the other side onto an empty cell that captures nothing leaves HasQuietMove
// true for them, without playing it: it fills one cell and frees another.
bool HasQuietMovesToTwoCells(const TPosition& pos, bool black);
