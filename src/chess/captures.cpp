#include "chess/captures.h"

#include <algorithm>
#include <span>

#include "chess/attack.h"
#include "chess/directions.h"
#include "chess/material.h"
#include "chess/movegen.h"
#include "chess/side.h"
#include "chess/steps.h"

namespace {

// Attacker order: least valuable first, the king last.
inline int AttackerOrder(char piece) { return PieceKind(piece) == Kind::King ? 10000 : MaterialValue(piece); }

}  // namespace

void CapturesTo(const TPosition& pos, Cell cell, TCaptureList& out) {
  const bool black = pos.BlackToMove;
  const auto& board = pos.Board;
  const int targetValue = MaterialValue(board[cell]);
  out.Clear();
  auto add = [&](Cell from, int kind) {
    const int order = AttackerOrder(board[from]) * 4096 + (kind != Kind::None ? 2000 - KindValue[kind] : 0);
    out.Add({EncodeMove(from, cell, kind), targetValue + PromotionGain(kind), order});
  };
  // Pawns that reach cell with one of their capture steps.
  const char pawn = black ? 'p' : 'P';
  const auto& pawnDirs = PawnDirs(black);
  const Cell pawnFrom[2] = {cell - pawnDirs[1], cell - pawnDirs[2]};
  const int rank = RankOf(cell);
  const bool promotes = rank == 0 || rank == 7;
  const int kinds = HasTenFiles(pos) ? 6 : 4;
  for (Cell from : pawnFrom) {
    if (board[from] != pawn) continue;
    if (promotes) {
      for (int k = 0; k < kinds; ++k) add(from, PromotionKinds[k]);
    } else {
      add(from, 0);
    }
  }
  // Knight jumps (knights, archbishops, chancellors), then the first piece on
  // each line that slides along it, or a king one step away.
  WalkKindSteps<Kind::Knight>(cell, [&](TStep step) {
    if (LetterAttacks(board[step.To], black) & Attacks::Jump) add(step.To, 0);
    return TWalk::EndLine;
  });
  WalkSteps(CellLines, cell, [&](TStep step) {
    const TWalk met = LineAttackerMet(board.data(), step, black);
    if (met == TWalk::Finish) add(step.To, 0);
    return met == TWalk::Next ? TWalk::Next : TWalk::EndLine;
  });
  std::sort(out.begin(), out.end(), [](const TCapture& x, const TCapture& y) { return x.Order < y.Order; });
}

namespace {

// The captures of the piece of kind TKind and colour TBlack on from, in the
// order of its step sets. Kind and colour are constants here, so that the
// steps unroll: this runs for every piece at most search nodes.
template <int TKind, bool TBlack>
void PieceCaptures(const char* board, Cell from, TMoveList& moves) {
  WalkKindSteps<TKind>(from, [&](TStep step) {
    const char at = board[step.To];
    if (at == EmptyCell) return TWalk::Next;
    if (IsEnemyPiece(at, TBlack)) moves.Add(EncodeMove(from, step.To, 0));
    return TWalk::EndLine;
  });
}

// The material moves of the piece of colour TBlack on cell, appended to moves. Most pawns can neither capture nor promote: looking at their three
// cells first spares the generator for them.
template <bool TBlack>
void PieceMaterialMoves(const TPosition& pos, Cell cell, char piece, TMoveList& moves) {
  const char* board = pos.Board.data();
  const int kind = PieceKind(piece);
  if (kind != Kind::Pawn) {
    WithKindConstant(kind, [&](auto constant) { PieceCaptures<decltype(constant)::Value, TBlack>(board, cell, moves); });
    return;
  }
  const auto& pawnDirs = PawnDirs(TBlack);
  const int nextRank = RankOf(cell + pawnDirs[0]);
  const bool enPassant = pos.EnPassant[0] != '-' && pos.EnPassant[0] != '\0';
  if (enPassant || nextRank == 0 || nextRank == MaxRanks - 1 || IsEnemyPiece(board[cell + pawnDirs[1]], TBlack) ||
      IsEnemyPiece(board[cell + pawnDirs[2]], TBlack))
    GenPawnMoves(moves.Items, moves.Count, pos, cell, pawnDirs, goNoQuietPushes);
}

template <bool TBlack>
void MaterialMovesOf(const TPosition& pos, TMoveList& moves) {
  ForEachOwnPiece(pos, TBlack, [&](Cell cell, char piece) { PieceMaterialMoves<TBlack>(pos, cell, piece, moves); });
}

}  // namespace

void MaterialMoves(const TPosition& pos, TMoveList& moves) {
  moves.Clear();
  if (pos.BlackToMove) MaterialMovesOf<true>(pos, moves);
  else MaterialMovesOf<false>(pos, moves);
}

namespace {

// Whether a move of the list before still stands once the piece on from has
// gone to to: not that piece's, not onto to, not along a line through to,
// and not en passant of a pawn taken on to.
bool StillStands(const TPosition& pos, TMove move, Cell from, Cell to) {
  const Cell moveFrom = MoveFrom(move);
  const Cell moveTo = MoveTo(move);
  if (moveFrom == from || moveTo == to || LiesBetween(to, moveFrom, moveTo)) return false;
  const bool enPassant =
      IsPawn(pos.Board[moveFrom]) && FileOf(moveFrom) != FileOf(moveTo) && pos.Board[moveTo] == EmptyCell;
  return !enPassant || CellOf(FileOf(moveTo), RankOf(moveFrom)) != to;
}

// Captures along the lines through the emptied cell from: the first pieces
// met on both sides, where one slides along that line and the other is the
// enemy's. The piece on to is left out: its moves are generated apart.
void CapturesThrough(const TPosition& pos, Cell from, Cell to, TMoveList& moves) {
  const bool black = pos.BlackToMove;
  const auto& board = pos.Board;
  auto firstPiece = [&](int d) { return FirstNonEmpty(board.data(), from, d); };
  auto slidesAlong = [&](char piece, bool straight) { return (LetterAttacks(piece, black) & LineClass(straight)) != 0; };
  auto axis = [&](int d, bool straight) {
    const Cell x = firstPiece(d);
    const Cell y = firstPiece(-d);
    if (x != to && IsOwnPiece(board[x], black) && slidesAlong(board[x], straight) && IsEnemyPiece(board[y], black))
      moves.Add(EncodeMove(x, y, 0));
    if (y != to && IsOwnPiece(board[y], black) && slidesAlong(board[y], straight) && IsEnemyPiece(board[x], black))
      moves.Add(EncodeMove(y, x, 0));
  };
  axis(RookDirs[0], true);
  axis(RookDirs[1], true);
  axis(BishopDirs[0], false);
  axis(BishopDirs[1], false);
}

}  // namespace

void MaterialMovesAfterMove(const TPosition& pos, Cell from, Cell to, std::span<const TMove> before,
                            TMoveList& moves) {
  const bool black = pos.BlackToMove;
  moves.Clear();
  for (const TMove move : before)
    if (StillStands(pos, move, from, to)) moves.Add(move);
  // The moved piece's own.
  if (black) PieceMaterialMoves<true>(pos, to, pos.Board[to], moves);
  else PieceMaterialMoves<false>(pos, to, pos.Board[to], moves);
  CapturesThrough(pos, from, to, moves);
  // A pawn that promotes onto the emptied cell.
  const Cell pawnCell = from - PawnDirs(black)[0];
  const int rank = RankOf(from);
  if ((rank == 0 || rank == MaxRanks - 1) && pos.Board[pawnCell] == (black ? 'p' : 'P')) {
    const int kinds = HasTenFiles(pos) ? 6 : 4;
    for (int k = 0; k < kinds; ++k) moves.Add(EncodeMove(pawnCell, from, PromotionKinds[k]));
  }
}

bool HasQuietMovesToTwoCells(const TPosition& pos, bool black) {
  const auto& board = pos.Board;
  Cell first = -1;
  // True once a second cell is seen.
  auto reaches = [&](Cell to) {
    if (board[to] != EmptyCell || to == first) return false;
    if (first >= 0) return true;
    first = to;
    return false;
  };
  return AnyOwnPiece(pos, black, [&](Cell cell, char piece) {
    const int kind = PieceKind(piece);
    if (kind == Kind::Pawn) return reaches(cell + PawnDirs(black)[0]);
    return WalkSteps(PieceSteps[kind], cell,
                     [&](TStep step) { return reaches(step.To) ? TWalk::Finish : TWalk::EndLine; });
  });
}

bool HasQuietMove(const TPosition& pos) {
  const bool black = pos.BlackToMove;
  const auto& board = pos.Board;
  return AnyOwnPiece(pos, black, [&](Cell cell, char piece) {
    const int kind = PieceKind(piece);
    if (kind == Kind::Pawn) return board[cell + PawnDirs(black)[0]] == EmptyCell;
    return WalkSteps(PieceSteps[kind], cell,
                     [&](TStep step) { return board[step.To] == EmptyCell ? TWalk::Finish : TWalk::EndLine; });
  });
}
