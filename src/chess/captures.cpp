#include "chess/captures.h"

#include <algorithm>
#include <span>

#include "chess/directions.h"
#include "chess/material.h"
#include "chess/movegen.h"
#include "chess/side.h"

namespace {

// Attacker order: least valuable first, the king last.
inline int AttackerOrder(char piece) { return PieceKind(piece) == Kind::King ? 10000 : MaterialValue(piece); }

}  // namespace

int CapturesTo(const TPosition& pos, Cell cell, TCapture* out) {
  const bool black = pos.BlackToMove;
  const auto& board = pos.Board;
  const int targetValue = MaterialValue(board[cell]);
  int count = 0;
  auto add = [&](Cell from, int kind) {
    const int order = AttackerOrder(board[from]) * 4096 + (kind != Kind::None ? 2000 - KindValue[kind] : 0);
    out[count++] = {EncodeMove(from, cell, kind), targetValue + PromotionGain(kind), order};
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
  // Knight jumps: knights, archbishops, chancellors.
  for (int d : KnightDirs)
    if (LetterAttacks(board[cell + d], black) & Attacks::Jump) add(cell + d, 0);
  // Lines: the first piece on each line, and the king one step away.
  auto lines = [&](const auto& dirs, bool straight) {
    for (int d : dirs) {
      Cell from = cell + d;
      while (board[from] == EmptyCell) from += d;
      const std::uint8_t classes = LetterAttacks(board[from], black);
      if ((classes & LineClass(straight)) || ((classes & Attacks::KingStep) && from == cell + d)) add(from, 0);
    }
  };
  lines(RookDirs, true);
  lines(BishopDirs, false);
  std::sort(out, out + count, [](const TCapture& x, const TCapture& y) { return x.Order < y.Order; });
  return count;
}

namespace {

// The captures of the piece of kind TKind and colour TBlack on from, in the
// order of its step sets. Kind and colour are constants here, so that the
// steps unroll: this runs for every piece at most search nodes.
template <int TKind, bool TBlack>
void PieceCaptures(const char* board, Cell from, TMove* moves, int& count) {
  constexpr TPieceSteps steps = PieceSteps[TKind];
  for (int i = 0; i < steps.Count; ++i) {
    const bool slide = steps.Sets[i].Slide;
    for (int d : steps.Sets[i].Dirs) {
      Cell c = from + d;
      if (slide)
        while (board[c] == EmptyCell) c += d;
      if (IsEnemyPiece(board[c], TBlack) && count < MaxMoves) moves[count++] = EncodeMove(from, c, 0);
    }
  }
}

// The material moves of the piece of colour TBlack on cell, appended behind
// count. Most pawns can neither capture nor promote: looking at their three
// cells first spares the generator for them.
template <bool TBlack>
void PieceMaterialMoves(const TPosition& pos, Cell cell, char piece, TMove* moves, int& count) {
  const char* board = pos.Board.data();
  switch (PieceKind(piece)) {
    case Kind::Pawn: {
      const auto& pawnDirs = PawnDirs(TBlack);
      const int nextRank = RankOf(cell + pawnDirs[0]);
      const bool enPassant = pos.EnPassant[0] != '-' && pos.EnPassant[0] != '\0';
      if (enPassant || nextRank == 0 || nextRank == MaxRanks - 1 || IsEnemyPiece(board[cell + pawnDirs[1]], TBlack) ||
          IsEnemyPiece(board[cell + pawnDirs[2]], TBlack))
        GenPawnMoves(std::span<TMove>(moves, MaxMoves), count, pos, cell, pawnDirs, goNoQuietPushes);
      break;
    }
    case Kind::Knight: PieceCaptures<Kind::Knight, TBlack>(board, cell, moves, count); break;
    case Kind::Bishop: PieceCaptures<Kind::Bishop, TBlack>(board, cell, moves, count); break;
    case Kind::Rook: PieceCaptures<Kind::Rook, TBlack>(board, cell, moves, count); break;
    case Kind::Archbishop: PieceCaptures<Kind::Archbishop, TBlack>(board, cell, moves, count); break;
    case Kind::Chancellor: PieceCaptures<Kind::Chancellor, TBlack>(board, cell, moves, count); break;
    case Kind::Queen: PieceCaptures<Kind::Queen, TBlack>(board, cell, moves, count); break;
    case Kind::King: PieceCaptures<Kind::King, TBlack>(board, cell, moves, count); break;
    default: break;
  }
}

template <bool TBlack>
int MaterialMovesOf(const TPosition& pos, TMove* moves) {
  int count = 0;
  ForEachOwnPiece(pos, TBlack,
                  [&](Cell cell, char piece) { PieceMaterialMoves<TBlack>(pos, cell, piece, moves, count); });
  return count;
}

}  // namespace

int MaterialMoves(const TPosition& pos, TMove* moves) {
  return pos.BlackToMove ? MaterialMovesOf<true>(pos, moves) : MaterialMovesOf<false>(pos, moves);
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
void CapturesThrough(const TPosition& pos, Cell from, Cell to, std::span<TMove> buffer, int& count) {
  const bool black = pos.BlackToMove;
  const auto& board = pos.Board;
  auto firstPiece = [&](int d) {
    Cell c = from + d;
    while (board[c] == EmptyCell) c += d;
    return c;
  };
  auto slidesAlong = [&](char piece, bool straight) { return (LetterAttacks(piece, black) & LineClass(straight)) != 0; };
  auto axis = [&](int d, bool straight) {
    const Cell x = firstPiece(d);
    const Cell y = firstPiece(-d);
    if (x != to && IsOwnPiece(board[x], black) && slidesAlong(board[x], straight) && IsEnemyPiece(board[y], black))
      AppendMove(buffer, count, EncodeMove(x, y, 0));
    if (y != to && IsOwnPiece(board[y], black) && slidesAlong(board[y], straight) && IsEnemyPiece(board[x], black))
      AppendMove(buffer, count, EncodeMove(y, x, 0));
  };
  axis(RookDirs[0], true);
  axis(RookDirs[1], true);
  axis(BishopDirs[0], false);
  axis(BishopDirs[1], false);
}

}  // namespace

int MaterialMovesAfterMove(const TPosition& pos, Cell from, Cell to, const TMove* before, int beforeCount,
                           TMove* moves) {
  const bool black = pos.BlackToMove;
  const std::span<TMove> buffer(moves, MaxMoves);
  int count = 0;
  for (int i = 0; i < beforeCount; ++i)
    if (StillStands(pos, before[i], from, to)) AppendMove(buffer, count, before[i]);
  // The moved piece's own.
  if (black) PieceMaterialMoves<true>(pos, to, pos.Board[to], moves, count);
  else PieceMaterialMoves<false>(pos, to, pos.Board[to], moves, count);
  CapturesThrough(pos, from, to, buffer, count);
  // A pawn that promotes onto the emptied cell.
  const Cell pawnCell = from - PawnDirs(black)[0];
  const int rank = RankOf(from);
  if ((rank == 0 || rank == MaxRanks - 1) && pos.Board[pawnCell] == (black ? 'p' : 'P')) {
    const int kinds = HasTenFiles(pos) ? 6 : 4;
    for (int k = 0; k < kinds; ++k) AppendMove(buffer, count, EncodeMove(pawnCell, from, PromotionKinds[k]));
  }
  return count;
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
    const TPieceSteps& steps = PieceSteps[kind];
    for (int i = 0; i < steps.Count; ++i)
      for (int d : steps.Sets[i].Dirs)
        if (reaches(cell + d)) return true;
    return false;
  });
}

bool HasQuietMove(const TPosition& pos) {
  const bool black = pos.BlackToMove;
  const auto& board = pos.Board;
  return AnyOwnPiece(pos, black, [&](Cell cell, char piece) {
    const int kind = PieceKind(piece);
    if (kind == Kind::Pawn) return board[cell + PawnDirs(black)[0]] == EmptyCell;
    const TPieceSteps& steps = PieceSteps[kind];
    for (int i = 0; i < steps.Count; ++i)
      for (int d : steps.Sets[i].Dirs)
        if (board[cell + d] == EmptyCell) return true;
    return false;
  });
}
