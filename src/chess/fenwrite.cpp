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

// The letter of castling right i (0, 1 white king and queen side; 2, 3 black):
// the rook's file, or with xfen K/Q (k/q) when no rook of that colour stands
// farther out on that side of the home rank.
char CastlingLetter(const TPosition& pos, int i, bool xfen) {
  const bool black = i >= 2;
  const int file = pos.CastlingFiles[i];
  const char first = black ? 'a' : 'A';
  if (!xfen) return static_cast<char>(first + file);
  const bool kingSide = i % 2 == 0;
  const int rank = black ? MaxRanks - 1 : 0;
  const char rook = black ? 'r' : 'R';
  for (int f = kingSide ? file + 1 : file - 1; f >= 0 && f < MaxFiles; f += kingSide ? 1 : -1)
    if (pos.Board[CellOf(f, rank)] == rook) return static_cast<char>(first + file);
  return kingSide ? (black ? 'k' : 'K') : (black ? 'q' : 'Q');
}

std::string Write(const TPosition& pos, bool xfen) {
  std::string fen;
  WritePlacement(pos, fen);
  fen += pos.BlackToMove ? " b " : " w ";
  std::string castling;
  for (int i = 0; i < 4; ++i)
    if (pos.CastlingFiles[i] >= 0) castling += CastlingLetter(pos, i, xfen);
  fen += castling.empty() ? "-" : castling;
  fen += " " + std::string(EnPassantText(pos)) + " " + std::to_string(pos.HalfMoveClock) + " " +
         std::to_string(pos.FullMoveNumber);
  return fen;
}

}  // namespace

std::string WriteFEN(const TPosition& pos) { return Write(pos, false); }

std::string WriteXFEN(const TPosition& pos) { return Write(pos, true); }
