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
