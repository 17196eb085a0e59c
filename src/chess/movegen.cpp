#include "chess/movegen.h"

#include "chess/directions.h"
#include "chess/side.h"

namespace {

void GenPieceAt(std::span<TMove> moves, int& count, const TPosition& pos, Cell from, char piece,
                TGenOptions options) {
  const bool own = (options & goOwnPieces) != 0;
  switch (piece) {
    case 'P':
      GenPawnMoves(moves, count, pos, from, WhitePawnDirs, (options & goPawnAttacks) != 0, own);
      break;
    case 'p':
      GenPawnMoves(moves, count, pos, from, BlackPawnDirs, (options & goPawnAttacks) != 0, own);
      break;
    case 'N': case 'n':
      GenPieceMoves(moves, count, pos, from, KnightDirs, false, own);
      break;
    case 'B': case 'b':
      GenPieceMoves(moves, count, pos, from, BishopDirs, true, own);
      break;
    case 'R': case 'r':
      GenPieceMoves(moves, count, pos, from, RookDirs, true, own);
      break;
    case 'Q': case 'q':
      GenPieceMoves(moves, count, pos, from, RookDirs, true, own);
      GenPieceMoves(moves, count, pos, from, BishopDirs, true, own);
      break;
    case 'A': case 'a':
      GenPieceMoves(moves, count, pos, from, KnightDirs, false, own);
      GenPieceMoves(moves, count, pos, from, BishopDirs, true, own);
      break;
    case 'C': case 'c':
      GenPieceMoves(moves, count, pos, from, RookDirs, true, own);
      GenPieceMoves(moves, count, pos, from, KnightDirs, false, own);
      break;
    case 'K': case 'k':
      GenPieceMoves(moves, count, pos, from, RookDirs, false, own);
      GenPieceMoves(moves, count, pos, from, BishopDirs, false, own);
      if (options & goCastling) GenCastling(moves, count, pos, from);
      break;
    default:
      break;
  }
}

}  // namespace

void GenMoves(std::span<TMove> moves, int& count, const TPosition& pos, TGenOptions options) {
  // All ten files always: a FEN may name i and j squares on some ranks only.
  for (int file = 0; file < MaxFiles; ++file) {
    for (int rank = 0; rank < MaxRanks; ++rank) {
      const Cell cell = CellOf(file, rank);
      const char piece = pos.Board[cell];
      if (IsOwnPiece(piece, pos.BlackToMove)) GenPieceAt(moves, count, pos, cell, piece, options);
    }
  }
}
