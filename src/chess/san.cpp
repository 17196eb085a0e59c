/*
 * Writes a move in SAN. Castling is recognised as the king landing on its own rook. The move body
 * is built from the pawn or piece rules, with disambiguation taken from the caller's list of legal
 * moves. A check or mate mark is then added by playing the move on a copy. Disambiguation only
 * looks at the given list, so a move missing from legal is never treated as a twin.
 */
#include "chess/san.h"

#include <array>
#include <cctype>

#include "chess/attack.h"
#include "chess/legal.h"
#include "chess/makemove.h"
#include "chess/movegen.h"

TCastlingSide CastlingSideOf(const TPosition& pos, TMove move) {
  const char piece = pos.Board[MoveFrom(move)];
  const char target = pos.Board[MoveTo(move)];
  // The letter case must match, so a king capturing an enemy rook is not taken for castling.
  const bool castles = (piece == 'K' && target == 'R') || (piece == 'k' && target == 'r');
  if (!castles) return TCastlingSide::None;
  // Example: a king on e1 (file 4) onto its rook on h1 (file 7) is king side; onto a1 (file 0) it
  // is queen side.
  return FileOf(MoveTo(move)) > FileOf(MoveFrom(move)) ? TCastlingSide::King : TCastlingSide::Queen;
}

namespace {

// File, rank or both of the from square, when another piece of the same kind
// and colour may go to the same square.
std::string Disambiguation(const TPosition& pos, TMove move, std::span<const TMove> legal) {
  const Cell from = MoveFrom(move);
  bool twin = false, sameFile = false, sameRank = false;
  for (const TMove other : legal) {
    const Cell otherFrom = MoveFrom(other);
    // Castling moves are written as O-O or O-O-O, so they never count as twins.
    if (MoveTo(other) != MoveTo(move) || otherFrom == from || pos.Board[otherFrom] != pos.Board[from] ||
        CastlingSideOf(pos, other) != TCastlingSide::None)
      continue;
    twin = true;
    sameFile = sameFile || FileOf(otherFrom) == FileOf(from);
    sameRank = sameRank || RankOf(otherFrom) == RankOf(from);
  }
  const std::string square = SquareName(from);
  // The file is used if it tells the twins apart, otherwise the rank, otherwise the whole square.
  // Knights on b1 and f3 both going to d2 give "Nbd2". Rooks on a1 and a5 going to a3 share a
  // file, so this gives "R1a3".
  if (!twin) return "";
  if (!sameFile) return square.substr(0, 1);
  if (!sameRank) return square.substr(1);
  return square;
}

std::string MovePart(const TPosition& pos, TMove move, std::span<const TMove> legal) {
  switch (CastlingSideOf(pos, move)) {
    case TCastlingSide::King: return "O-O";
    case TCastlingSide::Queen: return "O-O-O";
    case TCastlingSide::None: break;
  }
  const Cell from = MoveFrom(move), to = MoveTo(move);
  const char piece = pos.Board[from];
  std::string san;
  if (IsPawn(piece)) {
    // A pawn that changes file captures, en passant included.
    if (FileOf(from) != FileOf(to)) san = SquareName(from).substr(0, 1) + "x";
    san += SquareName(to);
    if (MoveKind(move) != Kind::None)
      san += std::string("=") + static_cast<char>(std::toupper(PromotionLetter(MoveKind(move))));
    return san;
  }
  san = static_cast<char>(std::toupper(static_cast<unsigned char>(piece)));
  san += Disambiguation(pos, move, legal);
  // For a piece other than a pawn, an occupied target is a capture.
  if (pos.Board[to] != EmptyCell) san += 'x';
  return san + SquareName(to);
}

}  // namespace

std::string MoveSAN(const TPosition& pos, TMove move, std::span<const TMove> legal) {
  std::string san = MovePart(pos, move, legal);
  TPosition after = pos;
  MakeMove(after, move);
  if (InCheck(after)) {
    std::array<TMove, MaxMoves> replies;
    // The move checks; it mates if the checked side has no legal reply. The replies buffer holds
    // MaxMoves entries on the stack.
    san += GenLegalMoves(replies, after, true) == 0 ? '#' : '+';
  }
  return san;
}
