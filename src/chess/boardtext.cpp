/*
 * Renders a position as text: a header of file letters, one line per rank from the top rank down,
 * then the castling and en passant summaries. Every board byte and en passant byte passes through
 * Printable.
 */
#include <string>

#include "chess/fen.h"
#include "log/format.h"

namespace {

// Only printable characters reach the interface: the all-zero position that
// exists before any FEN is loaded shows its cells as border.
char Printable(char c) { return (c > ' ' && c < 127) ? c : BorderCell; }

std::string RankLine(const TPosition& pos, int rank) {
  std::string line = "  " + std::to_string(rank + 1) + "  ";
  for (int file = 0; file < MaxFiles; ++file) {
    line += ' ';
    line += Printable(pos.Board[CellOf(file, rank)]);
  }
  // The arrow marks rank 0 when white is to move and the top rank when black is.
  const bool marked = pos.BlackToMove ? rank == MaxRanks - 1 : rank == 0;
  if (marked) line += " <-";
  return line + "\n";
}

std::string CastlingSummary(const TCastlingFiles& files) {
  std::string summary;
  for (int i = 0; i < 4; ++i) {
    const std::int32_t file = files[i];
    if (file < 0 || file >= MaxFiles) continue;
    // Entries 0 and 1 print in uppercase, entries 2 and 3 in lowercase, so file 7 in entry 2
    // prints as 'h'.
    summary += static_cast<char>((i < 2 ? 'A' : 'a') + file);
  }
  return summary.empty() ? "-" : summary;
}

}  // namespace

std::string BoardText(const TPosition& pos) {
  std::string board = "\n  +   A B C D E F G H I J\n\n";
  for (int rank = MaxRanks - 1; rank >= 0; --rank) board += RankLine(pos, rank);
  std::string enPassant;
  for (char c : EnPassantText(pos)) enPassant += Printable(c);
  return Format("%s\n  * Castling %s\n  * En passant %s\n", board.c_str(), CastlingSummary(pos.CastlingFiles).c_str(),
                enPassant.c_str());
}
