#include "chess/gameend.h"

#include "chess/fen.h"

std::string RepetitionKey(const TPosition& pos, std::span<const TMove> legal) {
  std::string fen = WriteFEN(pos);
  // Placement, side and castling are the first three fields.
  std::size_t end = 0;
  for (int field = 0; field < 3; ++field) end = fen.find(' ', end) + 1;
  fen.resize(end);
  for (const TMove move : legal) {
    const Cell from = MoveFrom(move), to = MoveTo(move);
    if (IsPawn(pos.Board[from]) && FileOf(from) != FileOf(to) && pos.Board[to] == EmptyCell)
      return fen + std::string(EnPassantText(pos));
  }
  return fen + "-";
}

namespace {

struct TMaterialCount {
  int Pieces = 0;  // anything but kings
  int Minors = 0;  // knights and bishops
};

TMaterialCount CountMaterial(const TPosition& pos, bool black) {
  TMaterialCount count;
  for (int file = 0; file < MaxFiles; ++file)
    for (int rank = 0; rank < MaxRanks; ++rank) {
      const char c = pos.Board[CellOf(file, rank)];
      const int kind = PieceKind(c);
      if (kind == Kind::None || kind == Kind::King || IsBlackPiece(c) != black) continue;
      ++count.Pieces;
      if (kind == Kind::Knight || kind == Kind::Bishop) ++count.Minors;
    }
  return count;
}

// Nothing but kings and bishops, every bishop of either side on squares of
// one colour: no square next to a king can ever be attacked from both
// colours, so no king can be mated (a dead position under FIDE's rules).
bool OnlyBishopsOfOneColour(const TPosition& pos) {
  int colours = 0;  // bit 0: a bishop on a dark square, bit 1: on a light one
  for (int file = 0; file < MaxFiles; ++file)
    for (int rank = 0; rank < MaxRanks; ++rank) {
      const int kind = PieceKind(pos.Board[CellOf(file, rank)]);
      if (kind == Kind::None || kind == Kind::King) continue;
      if (kind != Kind::Bishop) return false;
      colours |= 1 << ((file + rank) % 2);
    }
  return colours != 3;
}

}  // namespace

bool CanMate(const TPosition& pos, bool black) {
  const TMaterialCount own = CountMaterial(pos, black);
  if (own.Pieces == 0 || OnlyBishopsOfOneColour(pos)) return false;
  const bool loneMinor = own.Pieces == 1 && own.Minors == 1;
  return !(loneMinor && CountMaterial(pos, !black).Pieces == 0);
}

bool InsufficientMaterial(const TPosition& pos) { return !CanMate(pos, false) && !CanMate(pos, true); }
