// The one king finder: the kings of one colour on the 10x8 area, in board
// order (a1, a2, ... j8). Most positions have one king a side; the rules
// still allow none or several.
#pragma once

#include "chess/board.h"

// Calls visit(cell) for every king of the given colour until one call
// returns true; true when one did.
template <class TVisit>
bool AnyKing(const TPosition& pos, bool black, TVisit&& visit) {
  const char king = black ? 'k' : 'K';
  for (int file = 0; file < MaxFiles; ++file)
    for (int rank = 0; rank < MaxRanks; ++rank)
      if (pos.Board[CellOf(file, rank)] == king && visit(CellOf(file, rank))) return true;
  return false;
}

// How many kings of the given colour stand on the board, and the last one
// in board order (-1 when there is none).
struct TKings {
  int Count = 0;
  Cell Last = -1;
};

inline TKings FindKings(const TPosition& pos, bool black) {
  TKings kings;
  AnyKing(pos, black, [&kings](Cell cell) {
    ++kings.Count;
    kings.Last = cell;
    return false;
  });
  return kings;
}
