#include "chess/movegen.h"

#include "chess/directions.h"
#include "chess/side.h"

namespace {

void GenPieceAt(std::span<TMove> moves, int& count, const TPosition& pos, Cell from, char piece,
                TGenOptions options) {
  const bool own = (options & goOwnPieces) != 0;
  const int kind = PieceKind(piece);
  if (kind == 1) {
    GenPawnMoves(moves, count, pos, from, IsWhitePiece(piece) ? WhitePawnDirs : BlackPawnDirs,
                 (options & goPawnAttacks) != 0, own);
    return;
  }
  const TPieceSteps& steps = PieceSteps[kind];
  for (int i = 0; i < steps.Count; ++i) GenPieceMoves(moves, count, pos, from, steps.Sets[i].Dirs, steps.Sets[i].Slide, own);
  if (kind == 8 && (options & goCastling)) GenCastling(moves, count, pos, from);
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
