// Attack tests.
#pragma once

#include <array>

#include "chess/board.h"
#include "chess/directions.h"
#include "chess/steps.h"

// The visitor of a walk along CellLines out from a cell, looking for a piece
// of colour byBlack that attacks the cell along the line: Next over empty
// cells, Finish at a slider of the line's class or a king one step away,
// EndLine at anything else.
inline TWalk LineAttackerMet(const char* board, TStep step, bool byBlack) {
  const char at = board[step.To];
  if (at == EmptyCell) return TWalk::Next;
  const std::uint8_t classes = LetterAttacks(at, byBlack);
  const bool attacks = (classes & step.Class) != 0 || (step.First && (classes & Attacks::KingStep) != 0);
  return attacks ? TWalk::Finish : TWalk::EndLine;
}

// True when a piece of the given colour could capture on cell (pawns by their
// diagonals, sliders up to the first occupied cell).
bool IsCellAttacked(const TPosition& pos, Cell cell, bool byBlack);

// Calls mark(cell) for every cell that the piece on from attacks or defends
// (the targets its moves would have with pawn attacks and own pieces
// counted): a pawn's diagonal cells that are part of the board, whatever
// stands there; each step, or each line up to and including the first cell
// that is not empty, whoever holds it.
template <class TMark>
void ForEachAttackedCell(const char* board, Cell from, TMark&& mark) {
  const char piece = board[from];
  const int kind = PieceKind(piece);
  if (kind == Kind::Pawn) {
    const auto& dirs = PawnDirs(IsBlackPiece(piece));
    for (int i = 1; i <= 2; ++i)
      if (IsBoardSquare(board[from + dirs[i]])) mark(from + dirs[i]);
    return;
  }
  ForEachReachedCell(board, PieceSteps[kind], from, mark);
}

// Every cell IsCellAttacked finds attacked by the given colour, at once: for
// a whole set of cells, one walk over that colour's pieces
// (ForEachAttackedCell).
using TAttackedCells = std::array<bool, BoardCells>;
void MarkAttackedCells(const TPosition& pos, bool byBlack, TAttackedCells& attacked);

// True when any king of the given colour is attacked by the other colour.
bool AnyKingAttacked(const TPosition& pos, bool black);

// True when any king of the side to move is attacked by the other side.
bool InCheck(const TPosition& pos);
