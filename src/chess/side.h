// Colour tests relative to the side to move.
#pragma once

#include "chess/board.h"

inline bool IsOwnPiece(char c, bool black) { return black ? IsBlackPiece(c) : IsWhitePiece(c); }
inline bool IsEnemyPiece(char c, bool black) { return black ? IsWhitePiece(c) : IsBlackPiece(c); }
// The white letter of a piece of either colour.
constexpr char WhiteLetter(char c) { return IsBlackPiece(c) ? static_cast<char>(c - 'a' + 'A') : c; }
// The letter of a piece of the given colour, from its white letter.
constexpr char PieceOf(char whiteLetter, bool black) {
  return black ? static_cast<char>(whiteLetter - 'A' + 'a') : whiteLetter;
}
// The piece a pawn of the given colour becomes when it promotes to kind.
constexpr char PromotedPiece(int kind, bool black) { return PieceOf(WhiteLetter(PromotionLetter(kind)), black); }

// Calls visit(cell, piece) for every piece of the given colour, file by file
// over all ten files (a FEN may name i and j squares on some ranks only), and
// stops at the first call that returns true. True when one did.
template <class TVisit>
bool AnyOwnPiece(const TPosition& pos, bool black, TVisit&& visit) {
  for (int file = 0; file < MaxFiles; ++file) {
    for (int rank = 0; rank < MaxRanks; ++rank) {
      const Cell cell = CellOf(file, rank);
      const char piece = pos.Board[cell];
      if (IsOwnPiece(piece, black) && visit(cell, piece)) return true;
    }
  }
  return false;
}

// Calls visit(cell, piece) for every piece of the given colour, in the order of
// AnyOwnPiece.
template <class TVisit>
void ForEachOwnPiece(const TPosition& pos, bool black, TVisit&& visit) {
  AnyOwnPiece(pos, black, [&](Cell cell, char piece) {
    visit(cell, piece);
    return false;
  });
}
