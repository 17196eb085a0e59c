#include "chess/movegen.h"

#include "chess/directions.h"
#include "chess/side.h"

namespace {

void GenPieceAt(std::span<TMove> moves, int& count, const TPosition& pos, Cell from, char piece, TGenOptions options) {
  const int kind = PieceKind(piece);
  if (kind == Kind::Pawn) {
    GenPawnMoves(moves, count, pos, from, PawnDirs(IsBlackPiece(piece)), options);
    return;
  }
  const TPieceSteps& steps = PieceSteps[kind];
  for (int i = 0; i < steps.Count; ++i) GenPieceMoves(moves, count, pos, from, steps.Sets[i], options);
  if (kind == Kind::King && (options & goCastling)) GenCastling(moves, count, pos, from);
}

}  // namespace

void GenMoves(std::span<TMove> moves, int& count, const TPosition& pos, TGenOptions options) {
  ForEachOwnPiece(pos, pos.BlackToMove,
                  [&](Cell cell, char piece) { GenPieceAt(moves, count, pos, cell, piece, options); });
}
