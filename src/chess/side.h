// Colour tests relative to the side to move.
#pragma once

#include "chess/board.h"

inline bool IsOwnPiece(char c, bool black) { return black ? IsBlackPiece(c) : IsWhitePiece(c); }
inline bool IsEnemyPiece(char c, bool black) { return black ? IsWhitePiece(c) : IsBlackPiece(c); }
// The letter of a piece of the given colour, from its white letter.
constexpr char PieceOf(char whiteLetter, bool black) {
  return black ? static_cast<char>(whiteLetter - 'A' + 'a') : whiteLetter;
}
