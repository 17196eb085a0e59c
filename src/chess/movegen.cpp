#include "chess/movegen.h"

#include <algorithm>

#include "chess/directions.h"
#include "chess/side.h"
#include "chess/steps.h"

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

// GenPieceMoves without options for every step set of a piece whose kind and
// colour are constants here, so that the steps unroll: the search generates
// the other side's replies after nearly every root move.
template <int TKind, bool TBlack>
void GenPlainPieceMoves(std::span<TMove> moves, int& count, const char* board, Cell from) {
  WalkKindSteps<TKind>(from, [&](TStep step) {
    const char at = board[step.To];
    if (at == BorderCell || IsOwnPiece(at, TBlack)) return TWalk::EndLine;
    AppendMove(moves, count, EncodeMove(from, step.To, 0));
    return at == EmptyCell ? TWalk::Next : TWalk::EndLine;
  });
}

// GenMoves without options.
template <bool TBlack>
void GenPlainMoves(std::span<TMove> moves, int& count, const TPosition& pos) {
  const char* board = pos.Board.data();
  ForEachOwnPiece(pos, TBlack, [&](Cell cell, char piece) {
    const int kind = PieceKind(piece);
    if (kind == Kind::Pawn) GenPawnMoves(moves, count, pos, cell, PawnDirs(TBlack), 0);
    else WithKindConstant(kind, [&](auto constant) { GenPlainPieceMoves<decltype(constant)::Value, TBlack>(moves, count, board, cell); });
  });
}

}  // namespace

void GenMoves(std::span<TMove> moves, int& count, const TPosition& pos, TGenOptions options) {
  if (options == 0) {
    if (pos.BlackToMove) GenPlainMoves<true>(moves, count, pos);
    else GenPlainMoves<false>(moves, count, pos);
    return;
  }
  ForEachOwnPiece(pos, pos.BlackToMove,
                  [&](Cell cell, char piece) { GenPieceAt(moves, count, pos, cell, piece, options); });
}

bool IsGeneratedMove(const TPosition& pos, TMove move) {
  const Cell from = MoveFrom(move);
  if (!CellInRange(from) || !IsOwnPiece(pos.Board[from], pos.BlackToMove)) return false;
  // One piece makes at most 4 * 9 + 8 * 7 moves (a chancellor or a queen on
  // 10x8 far fewer); a pawn at most 18.
  TFixedList<TMove, 96> moves;
  GenPieceAt(moves.Items, moves.Count, pos, from, pos.Board[from], 0);
  return std::find(moves.begin(), moves.end(), move) != moves.end();
}

void GenMoves(TMoveList& list, const TPosition& pos, TGenOptions options) {
  list.Count = 0;
  GenMoves(list.Items, list.Count, pos, options);
}
