/*
 * Generates pseudo-legal moves for the side to move by walking its pieces with ForEachOwnPiece.
 * With no options, GenMoves takes template paths whose colour and piece kind are constants; any
 * option sends each piece through GenPieceAt, which honours the options and adds castling.
 * IsGeneratedMove regenerates only the moves of the piece on the from-cell and searches them.
 * Every append goes through AppendMove, which drops moves beyond capacity.
 */
#include "chess/movegen.h"

#include <algorithm>
#include <array>

#include "chess/directions.h"
#include "chess/side.h"

namespace {

// Pawns use the direction triple of the piece's own colour; other kinds run each step set in
// PieceSteps, and kings add castling only with goCastling.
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
  constexpr TPieceSteps steps = PieceSteps[TKind];
  for (int i = 0; i < steps.Count; ++i) {
    const bool slide = steps.Sets[i].Slide;
    for (const int d : steps.Sets[i].Dirs) {
      Cell c = from;
      while (board[c + d] != BorderCell) {
        c += d;
        // An own piece ends the ray with no move onto it; an enemy piece is taken, and the check
        // below then ends the ray.
        if (IsOwnPiece(board[c], TBlack)) break;
        AppendMove(moves, count, EncodeMove(from, c, 0));
        // Leapers stop after one step, sliders after a capture.
        if (!slide || board[c] != EmptyCell) break;
      }
    }
  }
}

// GenMoves without options.
template <bool TBlack>
void GenPlainMoves(std::span<TMove> moves, int& count, const TPosition& pos) {
  const char* board = pos.Board.data();
  ForEachOwnPiece(pos, TBlack, [&](Cell cell, char piece) {
    switch (PieceKind(piece)) {
      case Kind::Pawn: GenPawnMoves(moves, count, pos, cell, PawnDirs(TBlack), 0); break;
      case Kind::Knight: GenPlainPieceMoves<Kind::Knight, TBlack>(moves, count, board, cell); break;
      case Kind::Bishop: GenPlainPieceMoves<Kind::Bishop, TBlack>(moves, count, board, cell); break;
      case Kind::Rook: GenPlainPieceMoves<Kind::Rook, TBlack>(moves, count, board, cell); break;
      case Kind::Archbishop: GenPlainPieceMoves<Kind::Archbishop, TBlack>(moves, count, board, cell); break;
      case Kind::Chancellor: GenPlainPieceMoves<Kind::Chancellor, TBlack>(moves, count, board, cell); break;
      case Kind::Queen: GenPlainPieceMoves<Kind::Queen, TBlack>(moves, count, board, cell); break;
      case Kind::King: GenPlainPieceMoves<Kind::King, TBlack>(moves, count, board, cell); break;
      default: break;
    }
  });
}

}  // namespace

void GenMoves(std::span<TMove> moves, int& count, const TPosition& pos, TGenOptions options) {
  // The template path reads no options, so it is taken only when none is set.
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
  std::array<TMove, 96> moves;
  int count = 0;
  // Options 0 matches GenMoves without options, so castling is never counted as generated.
  GenPieceAt(moves, count, pos, from, pos.Board[from], 0);
  return std::find(moves.begin(), moves.begin() + count, move) != moves.begin() + count;
}

void GenMoves(TMoveList& list, const TPosition& pos, TGenOptions options) {
  // GenMoves appends behind count, so the list is emptied first.
  list.Count = 0;
  GenMoves(list.Moves, list.Count, pos, options);
}
