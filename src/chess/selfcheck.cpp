/*
 * Self-checks of positions, each returning a description of the first problem found, or empty
 * text. PositionFault checks the raw representation: cell bytes, castling entries and the
 * en-passant terminator. GameFault checks that castling rights and the en-passant square agree
 * with the pieces, with RightFault relying on OnlyKing for the king. GameFault indexes the board
 * with castling files and the en-passant square, so it expects a position that PositionFault
 * accepts.
 */
#include "chess/selfcheck.h"

#include <string_view>

#include "chess/directions.h"
#include "chess/side.h"

namespace {}  // namespace

Cell OnlyKing(const TPosition& pos, bool black) {
  Cell found = -1;
  for (int file = 0; file < MaxFiles; file++)
    for (int rank = 0; rank < MaxRanks; rank++)
      if (pos.Board[CellOf(file, rank)] == PieceOf('K', black)) {
        // A second king returns -1 at once, so several kings and no king give the same answer.
        if (found >= 0) return -1;
        found = CellOf(file, rank);
      }
  return found;
}

namespace {

std::string RightFault(const TPosition& pos, int right) {
  const std::string name = "castling right " + std::to_string(right);
  // Entries 0 and 1 belong to White, 2 and 3 to Black.
  const bool black = right >= 2;
  const int home = black ? MaxRanks - 1 : 0;
  if (pos.Board[CellOf(pos.CastlingFiles[right], home)] != PieceOf('R', black)) return name + " names no rook";
  const Cell king = OnlyKing(pos, black);
  // A missing king, several kings, or a king off the home rank all fail here.
  if (king < 0 || RankOf(king) != home) return name + " without a single king on its home rank";
  // Rights 0 and 2 are on the king side, 1 and 3 on the queen side.
  if ((pos.CastlingFiles[right] > FileOf(king)) != (right % 2 == 0)) return name + " on the wrong side";
  return {};
}

}  // namespace

std::string PositionFault(const TPosition& pos) {
  for (int cell = 0; cell < BoardCells; ++cell) {
    const char c = pos.Board[cell];
    if (c != BorderCell && c != EmptyCell && PieceKind(c) == Kind::None)
      return "cell " + std::to_string(cell) + " holds byte " + std::to_string(static_cast<unsigned char>(c));
    // A cell off the board holding a piece letter passes the first test and is caught here.
    if (!CellOnBoard(cell) && c != BorderCell) return "cell " + std::to_string(cell) + " off the board holds " + c;
  }
  for (int i = 0; i < 4; ++i) {
    const int file = pos.CastlingFiles[i];
    if (file != NoCastling && (file < 0 || file >= MaxFiles))
      return "castling entry " + std::to_string(i) + " is " + std::to_string(file);
  }
  // The first NUL ends the text. A full array with no NUL is a fault.
  for (char c : pos.EnPassant)
    if (c == '\0') return {};
  return "en-passant text without terminator";
}

std::string GameFault(const TPosition& pos) {
  for (int i = 0; i < 4; i++) {
    if (pos.CastlingFiles[i] == NoCastling) continue;
    std::string fault = RightFault(pos, i);
    if (!fault.empty()) return fault;
  }
  const std::string_view ep = EnPassantText(pos);
  // "-" means there is no en-passant square.
  if (ep == "-") return {};
  if (ep.size() != 2 || ep[0] < 'a' || ep[0] >= 'a' + MaxFiles || ep[1] < '1' || ep[1] >= '1' + MaxRanks)
    return "en-passant field '" + std::string(ep) + "' names no square";
  const Cell passed = CellOf(ep[0] - 'a', ep[1] - '1');
  const bool black = pos.BlackToMove;
  // With White to move the square must be on rank index 5, with Black to move on rank index 2.
  if (RankOf(passed) != (black ? 2 : 5)) return "en-passant square on the wrong rank";
  if (pos.Board[passed] != EmptyCell) return "en-passant square not empty";
  // From the passed square, the forward step of the side that just moved leads to its pawn. For
  // example, with White to move and e6 passed, e5 must hold 'p'.
  if (pos.Board[passed + PawnDirs(!black)[0]] != PieceOf('P', !black)) return "no pawn past the en-passant square";
  return {};
}
