#include "chess/movegen.h"

#include <algorithm>
#include <array>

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

bool IsGeneratedMove(const TPosition& pos, TMove move) {
  const Cell from = MoveFrom(move);
  if (!CellInRange(from) || !IsOwnPiece(pos.Board[from], pos.BlackToMove)) return false;
  // One piece makes at most 4 * 9 + 8 * 7 moves (a chancellor or a queen on
  // 10x8 far fewer); a pawn at most 18.
  std::array<TMove, 96> moves;
  int count = 0;
  GenPieceAt(moves, count, pos, from, pos.Board[from], 0);
  return std::find(moves.begin(), moves.begin() + count, move) != moves.begin() + count;
}
