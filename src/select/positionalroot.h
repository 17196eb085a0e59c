// The root position of a move choice as the positional terms see it, kept
// so that the terms of each of its moves cost only the cells the move
// changes: the pieces, the view with the other side's attacks, how many
// pieces attack each cell and whose lines reach it, and each own piece's
// activity with the cells it read. The key is the board and the side to
// move: Prepare rebuilds it only for another position.
#pragma once

#include <array>
#include <cstdint>

#include "chess/board.h"
#include "select/boardview.h"

// The cells a move changed: from and to, the pawn taken en passant, the
// king's and rook's cells after castling.
constexpr int MaxChangedCells = 8;
struct TChangedCells {
  std::array<Cell, MaxChangedCells> List;
  int Count = 0;
  TCellSet Set;  // the same cells
  bool Contains(Cell c) const { return (Set.Words[c / 64] >> (c % 64)) & 1; }
};

class TPositionalRoot {
 public:
  // Makes this the root pos, unless it already is; false when the root
  // cannot serve (more than 64 pieces of the other side move by lines).
  bool Prepare(const TPosition& pos);

  // The lists and the view with attacks of q, the root pos after one move
  // with the mover to move again, from the root's: only the changed cells and
  // the attacks of the pieces of the other side that stand on them or whose
  // lines run through them are looked at again. Also gives the changed cells,
  // and in touched every cell whose view may differ from the root's (some may
  // not). False, leaving the outputs unfinished, when the root cannot serve
  // or the move changed more than a few cells of the area.
  bool ViewAfterMove(const TPosition& pos, const TPosition& q, TPieceCells& cells, TCellView& view,
                     TChangedCells& changed, TCellSet& touched);

  // ActivitySum of q over what ViewAfterMove made of it: a piece keeps its
  // part at the root unless it stands on a changed cell or a cell it read
  // there has another view now. Only right after ViewAfterMove succeeded for q.
  std::int32_t ActivityAfterMove(const TPosition& q, const TChangedCells& changed, const TCellSet& touched,
                                 const TPieceCells& cells, const TCellView& view) const;

 private:
  // How many pieces of the side not to move attack or defend each cell.
  using TAttackCounts = std::array<std::uint8_t, BoardCells>;

  void PatchPieces(const TPosition& q, const TChangedCells& changed, TPieceCells& cells) const;
  TCellSet ViewChanges(const TCellView& view, const TCellSet& touched) const;

  // The key. Nothing else is read before Prepare has filled it, so a new
  // root costs nothing to make.
  std::array<char, BoardCells> Board;
  bool BlackToMove = false;
  bool Prepared = false;  // the rest is of Board and BlackToMove
  bool Valid = false;

  TPieceCells Cells;
  TCellView View;  // attacks marked
  TAttackCounts Counts;
  // The pieces of the other side that move by lines (at most 64), and for
  // every cell the set of them whose lines reach it, as bits by index.
  std::array<Cell, 64> Sliders;
  int SliderCount = 0;
  std::array<std::uint64_t, BoardCells> Reach;
  // What each knight- or bishop-moving piece of the side to move adds to
  // the activity term, and the cells of View it read for that, by its cell
  // (only those cells are set).
  std::array<std::int32_t, BoardCells> Activity;
  std::array<TCellSet, BoardCells> ActivityReads;
};
