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
  for (int d : KnightDirs) {
    const Cell from = cell + d;
    const char c = board[from];
    if (!IsOwnPiece(c, black)) continue;
    const char u = WhiteLetter(c);
    if (u == 'N' || u == 'A' || u == 'C') add(from, 0);
  }
  // Lines: the first piece on each line, and the king one step away.
  auto lines = [&](const auto& dirs, char slider, char compound) {
    for (int d : dirs) {
      Cell from = cell + d;
      while (board[from] == EmptyCell) from += d;
      const char c = board[from];
      if (!IsOwnPiece(c, black)) continue;
      const char u = WhiteLetter(c);
      if (u == slider || u == compound || u == 'Q' || (u == 'K' && from == cell + d)) add(from, 0);
    }
  };
  lines(RookDirs, 'R', 'C');
  lines(BishopDirs, 'B', 'A');
  std::sort(out, out + count, [](const TCapture& x, const TCapture& y) { return x.Order < y.Order; });
  return count;
}

int MaterialMoves(const TPosition& pos, TMove* moves) {
  const bool black = pos.BlackToMove;
  const auto& board = pos.Board;
  const std::span<TMove> buffer(moves, MaxMoves);
  int count = 0;
  auto captures = [&](Cell from, const auto& dirs, bool slide) {
    for (int d : dirs) {
      Cell c = from + d;
      if (slide)
        while (board[c] == EmptyCell) c += d;
      if (IsEnemyPiece(board[c], black)) AppendMove(buffer, count, EncodeMove(from, c, 0));
    }
  };
  // Most pawns can neither capture nor promote: looking at their three
  // cells first spares the generator for them.
  const auto& pawnDirs = PawnDirs(black);
  const bool enPassant = pos.EnPassant[0] != '-' && pos.EnPassant[0] != '\0';
  auto pawnMayChangeMaterial = [&](Cell cell) {
    const int nextRank = RankOf(cell + pawnDirs[0]);
    return enPassant || nextRank == 0 || nextRank == MaxRanks - 1 || IsEnemyPiece(board[cell + pawnDirs[1]], black) ||
           IsEnemyPiece(board[cell + pawnDirs[2]], black);
  };
  ForEachOwnPiece(pos, black, [&](Cell cell, char piece) {
    const int kind = PieceKind(piece);
    if (kind == Kind::Pawn) {
      if (pawnMayChangeMaterial(cell)) GenPawnMoves(buffer, count, pos, cell, pawnDirs, goNoQuietPushes);
      return;
    }
    const TPieceSteps& steps = PieceSteps[kind];
    for (int i = 0; i < steps.Count; ++i) captures(cell, steps.Sets[i].Dirs, steps.Sets[i].Slide);
  });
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
