#include "chess/fen.h"

namespace {

void WritePlacement(const TPosition& pos, std::string& fen) {
  const int files = HasTenFiles(pos) ? MaxFiles : 8;
  for (int rank = MaxRanks - 1; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < files; ++file) {
      const char c = pos.Board[CellOf(file, rank)];
      if (c == EmptyCell || c == BorderCell) {
        ++empty;
        continue;
      }
      if (empty) fen += std::to_string(empty);
      empty = 0;
      fen += c;
    }
    if (empty) fen += std::to_string(empty);
    if (rank) fen += '/';
  }
}

}  // namespace

std::string WriteFEN(const TPosition& pos) {
  std::string fen;
  WritePlacement(pos, fen);
  fen += pos.BlackToMove ? " b " : " w ";
  std::string castling;
  for (int i = 0; i < 4; ++i)
    if (pos.CastlingFiles[i] >= 0) castling += static_cast<char>((i < 2 ? 'A' : 'a') + pos.CastlingFiles[i]);
  fen += castling.empty() ? "-" : castling;
  fen += " " + std::string(EnPassantText(pos)) + " " + std::to_string(pos.HalfMoveClock) + " " +
         std::to_string(pos.FullMoveNumber);
  return fen;
}
