// Attack tests on a search node, with a shortcut for the test right after a
// move: only the lines the move opened and the piece it brought can attack.
#pragma once

#include <array>

#include "chess/searchnode.h"

// True when a king of the given colour is attacked by the other colour: the
// same question as InCheck on the position with that colour to move.
bool NodeKingAttacked(const TSearchNode& node, bool black);

// The same question just after the move recorded in takeBack, given that the
// king of that colour was not attacked before the move.
bool KingAttackedAfter(const TSearchNode& node, const TTakeBack& takeBack, bool black);

// The same for a move from from to to, not castling, when no take-back was
// recorded: enPassantCell is the cell of a pawn it took en passant (-1 for
// none) and kings the king cells before it, as TTakeBack keeps them.
bool KingAttackedAfterCells(const TSearchNode& node, Cell from, Cell to, Cell enPassantCell,
                            const std::array<Cell, 2>& kings, bool black);

// The same question for a move of the other colour from from onto the empty
// cell to, not en passant and not castling, before it is played: true when
// it would attack that king. The board is changed only while the test runs.
bool PlainMoveAttacksKing(TSearchNode& node, Cell from, Cell to, bool black);

// What a move must do to end a check on the king on King: a move of another
// piece either takes the only checker or lands between it and the king
// (Step != 0 for a line of more than one step). Two checkers leave only king
// moves.
struct TCheck {
  Cell King;
  int Checkers;
  Cell Checker;  // the last one found
  int Step;      // unit step from the king toward a line checker, else 0
};

// The pieces of the other colour that attack the king of colour black on king.
TCheck FindCheck(const TPosition& pos, Cell king, bool black);

// False when move, played by the side whose king is in check, surely leaves
// that check in place: a move of another piece that neither takes the only
// checker nor blocks its line. En passant and king moves are left to the full test.
bool MayEndCheck(const TPosition& pos, const TCheck& check, TMove move);
