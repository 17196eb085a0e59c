// Colour tests relative to the side to move.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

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

// Bit 7 of byte r set where rank r of the eight cells in word holds a letter
// of the given colour: the search walks the board for its pieces at almost
// every node, and most cells are empty. Every byte must be below 0x80 (board
// characters are ASCII), so that no byte carries into the next.
inline std::uint64_t OwnPieceBytes(std::uint64_t word, bool black) {
  constexpr std::uint64_t Ones = 0x0101010101010101u;
  constexpr std::uint64_t Highs = 0x8080808080808080u;
  const std::uint64_t first = black ? 'a' : 'A';
  const std::uint64_t last = black ? 'z' : 'Z';
  const std::uint64_t atLeastFirst = word + Ones * (0x80 - first);
  const std::uint64_t atMostLast = Ones * (0x80 + last) - word;
  return atLeastFirst & atMostLast & Highs;
}

// Bit 7 of every byte of word that equals the byte of repeated (a byte
// repeated eight times), nothing else; no carry runs between bytes.
constexpr std::uint64_t EqualBytes(std::uint64_t word, std::uint64_t repeated) {
  constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
  const std::uint64_t x = word ^ repeated;
  return ~(((x & low7) + low7) | x | low7);
}
constexpr std::uint64_t EveryByte = 0x0101010101010101ull;
static_assert(EqualBytes(0x2E41232E00FF2E2Eull, EveryByte * '.') == 0x8000008000008080ull);

// The eight cells of one file, rank 0 in the lowest byte.
inline std::uint64_t FileWord(const TPosition& pos, int file) {
  std::uint64_t word;
  std::memcpy(&word, pos.Board.data() + CellOf(file, 0), sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// Calls visit(cell, piece) for every piece of the given colour, file by file
// over all ten files (a FEN may name i and j squares on some ranks only), and
// stops at the first call that returns true. True when one did.
template <class TVisit>
bool AnyOwnPiece(const TPosition& pos, bool black, TVisit&& visit) {
  for (int file = 0; file < MaxFiles; ++file) {
    const Cell first = CellOf(file, 0);
    // Rank 0 in the lowest byte, so that the pieces come rank by rank.
    const std::uint64_t word = FileWord(pos, file);
    if ((word & 0x8080808080808080u) != 0) {
      // Not plain ASCII: cell by cell.
      for (int rank = 0; rank < MaxRanks; ++rank) {
        const char piece = pos.Board[first + rank];
        if (IsOwnPiece(piece, black) && visit(first + rank, piece)) return true;
      }
      continue;
    }
    for (std::uint64_t own = OwnPieceBytes(word, black); own != 0; own &= own - 1) {
      const Cell cell = first + std::countr_zero(own) / 8;
      if (visit(cell, pos.Board[cell])) return true;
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
