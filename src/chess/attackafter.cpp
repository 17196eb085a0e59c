#include "chess/attackafter.h"

#include <array>

#include "chess/attack.h"
#include "chess/directions.h"
#include "chess/movetype.h"
#include "chess/side.h"

namespace {

// True when the first piece met from king along step is a piece of colour
// byBlack that attacks the king along that line.
bool RayAttack(const TPosition& pos, Cell king, int step, bool byBlack) {
  const auto& board = pos.Board;
  Cell x = king + step;
  while (board[x] == EmptyCell) x += step;
  const std::uint8_t classes = LetterAttacks(board[x], byBlack);
  const bool straight = step == 1 || step == -1 || step == 15 || step == -15;
  if (classes & LineClass(straight)) return true;
  if (classes & Attacks::KingStep) return x == king + step;
  // A pawn stands one capture step back from the king.
  if (classes & Attacks::Pawn)
    return x == king + step && (step == -PawnDirs(byBlack)[1] || step == -PawnDirs(byBlack)[2]);
  return false;
}

// Whether a piece of the other colour attacks the king on king once a move
// from from to to has been played, given that it did not before: along the
// line the move opened, or by the piece it brought.
bool MoveAttacksKing(const TPosition& pos, Cell king, Cell from, Cell to, bool black) {
  const int opened = LineStep(from, king);
  if (opened != 0 && RayAttack(pos, king, opened, !black)) return true;
  const char arrived = pos.Board[to];
  if (!IsOwnPiece(arrived, !black)) return false;
  if (IsJump(to, king) && (LetterAttacks(arrived, !black) & Attacks::Jump)) return true;
  const int line = LineStep(to, king);
  return line != 0 && line != opened && RayAttack(pos, king, line, !black);
}

}  // namespace

bool NodeKingAttacked(const TSearchNode& node, bool black) {
  if (node.SimpleKings) {
    const Cell king = node.King[black ? 1 : 0];
    return king >= 0 && IsCellAttacked(node.Pos, king, !black);
  }
  return AnyKingAttacked(node.Pos, black);
}

// A king move, or several kings, take the full test.
bool KingAttackedAfter(const TSearchNode& node, const TTakeBack& takeBack, bool black) {
  return KingAttackedAfterCells(node, takeBack.From, takeBack.To, takeBack.EnPassantCell, takeBack.King, black);
}

bool KingAttackedAfterCells(const TSearchNode& node, Cell from, Cell to, Cell enPassantCell,
                            const std::array<Cell, 2>& kings, bool black) {
  if (!node.SimpleKings) return NodeKingAttacked(node, black);
  const int side = black ? 1 : 0;
  const Cell king = node.King[side];
  if (king < 0) return false;
  if (from == kings[side]) return IsCellAttacked(node.Pos, king, !black);
  if (MoveAttacksKing(node.Pos, king, from, to, black)) return true;
  if (enPassantCell >= 0) {
    const int step = LineStep(enPassantCell, king);
    if (step != 0 && RayAttack(node.Pos, king, step, !black)) return true;
  }
  return false;
}

bool PlainMoveAttacksKing(TSearchNode& node, Cell from, Cell to, bool black) {
  auto& board = node.Pos.Board;
  const char piece = board[from];
  board[to] = piece;
  board[from] = EmptyCell;
  bool attacked;
  if (!node.SimpleKings) {
    attacked = NodeKingAttacked(node, black);
  } else {
    const Cell king = node.King[black ? 1 : 0];
    attacked = king >= 0 && MoveAttacksKing(node.Pos, king, from, to, black);
  }
  board[from] = piece;
  board[to] = EmptyCell;
  return attacked;
}

TCheck FindCheck(const TPosition& pos, Cell king, bool black) {
  const auto& board = pos.Board;
  const bool byBlack = !black;
  TCheck check{king, 0, -1, 0};
  auto found = [&](Cell cell, int step) {
    ++check.Checkers;
    check.Checker = cell;
    check.Step = step;
  };
  const char pawn = byBlack ? 'p' : 'P';
  // An attacking pawn stands one of its capture steps back from the king.
  const auto& pawnDirs = PawnDirs(byBlack);
  const Cell pawnCells[2] = {king - pawnDirs[1], king - pawnDirs[2]};
  for (Cell cell : pawnCells)
    if (board[cell] == pawn) found(cell, 0);
  for (int d : KnightDirs)
    if (LetterAttacks(board[king + d], byBlack) & Attacks::Jump) found(king + d, 0);
  auto lines = [&](const auto& dirs, bool straight) {
    for (int d : dirs) {
      Cell x = king + d;
      while (board[x] == EmptyCell) x += d;
      const std::uint8_t classes = LetterAttacks(board[x], byBlack);
      if (classes & LineClass(straight)) found(x, x == king + d ? 0 : d);
      else if ((classes & Attacks::KingStep) && x == king + d) found(x, 0);
    }
  };
  lines(RookDirs, true);
  lines(BishopDirs, false);
  return check;
}

bool MayEndCheck(const TPosition& pos, const TCheck& check, TMove move) {
  const Cell from = MoveFrom(move);
  const Cell to = MoveTo(move);
  if (from == check.King) return true;
  if (IsEnPassantCapture(pos, move)) return true;
  if (check.Checkers != 1) return false;
  if (to == check.Checker) return true;
  if (check.Step == 0) return false;
  // Between the king and the checker: on the same line, nearer to the king.
  return LineStep(to, check.King) == check.Step &&
         (to - check.King) / check.Step < (check.Checker - check.King) / check.Step;
}
