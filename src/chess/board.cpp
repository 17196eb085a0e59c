/*
 * Converts between cells, square names and coordinate move strings, and keeps the en-passant text
 * in its fixed buffer. A square name is a file letter from 'a' and a rank digit from '1', mapped
 * through CellOf.
 */
#include "chess/board.h"

#include <algorithm>

std::string SquareName(int file, int rank) {
  return std::string{static_cast<char>('a' + file), static_cast<char>('1' + rank)};
}

std::string SquareName(Cell cell) { return SquareName(FileOf(cell), RankOf(cell)); }

namespace {

int PromotionKindOf(char letter) {
  const int kind = PieceKind(letter);
  return IsPromotionKind(kind) ? kind : Kind::None;
}

// For example, "e2" gives CellOf(4, 1) = 35 + 60 + 1 = 96.
int CellOfName(char file, char rank) { return CellOf(file - 'a', rank - '1'); }

}  // namespace

bool StrToMove(std::string_view text, Cell& from, Cell& to, int& kind) {
  if (text.size() < 4) return false;
  const int f = CellOfName(text[0], text[1]);
  const int t = CellOfName(text[2], text[3]);
  // Only the 210-cell range is tested: "i1" on an 8-file board gives border cell 155 and still
  // passes.
  if (!CellInRange(f) || !CellInRange(t)) return false;
  from = f;
  to = t;
  kind = text.size() == 5 ? PromotionKindOf(text[4]) : 0;
  return true;
}

std::string MoveToStr(TMove move) {
  std::string text = SquareName(MoveFrom(move)) + SquareName(MoveTo(move));
  const int kind = MoveKind(move);
  if (IsPromotionKind(kind)) text += PromotionLetter(kind);
  return text;
}

std::string_view EnPassantText(const TPosition& pos) {
  const auto& text = pos.EnPassant;
  // The length runs to the first NUL, or is the whole buffer when there is none.
  return std::string_view(text.data(), std::find(text.begin(), text.end(), '\0') - text.begin());
}

void SetEnPassantText(TPosition& pos, std::string_view text) {
  // One byte stays for the NUL, so at most 31 characters are copied; the rest is zeroed, leaving
  // no stale text behind.
  const size_t length = std::min(text.size(), pos.EnPassant.size() - 1);
  std::copy_n(text.data(), length, pos.EnPassant.data());
  std::fill(pos.EnPassant.begin() + static_cast<std::ptrdiff_t>(length), pos.EnPassant.end(), '\0');
}

bool SamePosition(const TPosition& a, const TPosition& b) {
  return a.Board == b.Board && a.BlackToMove == b.BlackToMove && a.CastlingFiles == b.CastlingFiles &&
         EnPassantText(a) == EnPassantText(b) && a.HalfMoveClock == b.HalfMoveClock &&
         a.FullMoveNumber == b.FullMoveNumber;
}
