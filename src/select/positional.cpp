#include "select/positional.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "chess/attack.h"
#include "chess/directions.h"
#include "chess/makemove.h"
#include "chess/movetype.h"
#include "chess/side.h"
#include "log/format.h"
#include "log/history.h"
#include "log/log.h"

namespace {

using TAttackMap = std::array<bool, BoardCells>;
using TCellList = std::array<Cell, MaxFiles * MaxRanks>;

// The pieces the terms read, gathered in one walk over the board: pawns and
// knight- or bishop-moving pieces of the side to move, every piece (any
// letter) of the other side. Counts say how much of each list is filled.
struct TPieceCells {
  TCellList Pawns;
  TCellList Movers;
  TCellList Enemies;
  int PawnCount = 0;
  int MoverCount = 0;
  int EnemyCount = 0;
};

bool IsKnightMover(int kind) { return kind == Kind::Knight || kind == Kind::Archbishop || kind == Kind::Chancellor; }
bool IsBishopMover(int kind) { return kind == Kind::Bishop || kind == Kind::Archbishop || kind == Kind::Queen; }

// Fills cells from the 10x8 area of pos, as seen by its side to move.
void GatherPieces(const TPosition& pos, TPieceCells& cells) {
  const bool black = pos.BlackToMove;
  for (int file = 0; file < MaxFiles; ++file) {
    for (int rank = 0; rank < MaxRanks; ++rank) {
      const Cell c = CellOf(file, rank);
      const char x = pos.Board[c];
      if (IsEnemyPiece(x, black)) {
        cells.Enemies[cells.EnemyCount++] = c;
      } else if (IsOwnPiece(x, black)) {
        const int kind = PieceKind(x);
        if (kind == Kind::Pawn) cells.Pawns[cells.PawnCount++] = c;
        else if (IsKnightMover(kind) || IsBishopMover(kind)) cells.Movers[cells.MoverCount++] = c;
      }
    }
  }
}

// Marks the cells a pawn on from attacks: both diagonal cells that are part
// of the board, whatever stands there.
void MarkPawnTargets(const char* board, Cell from, const std::array<int, 3>& dirs, TAttackMap& map) {
  for (int i = 1; i <= 2; ++i) {
    const Cell to = from + dirs[i];
    if (IsBoardSquare(board[to])) map[to] = true;
  }
}

// Marks the cells one step set reaches from from: each step, or each line up
// to and including the first cell that is not empty, whoever holds it.
void MarkStepTargets(const char* board, Cell from, const TStepSet& steps, TAttackMap& map) {
  for (const int d : steps.Dirs) {
    Cell c = from;
    while (board[c + d] != BorderCell) {
      c += d;
      map[c] = true;
      if (!steps.Slide || board[c] != EmptyCell) break;
    }
  }
}

// Every cell that a piece of the side not to move attacks or defends (the
// targets its moves would have with pawn attacks and own pieces counted).
void MarkOpponentAttacks(const TPosition& pos, const TPieceCells& cells, TAttackMap& map) {
  map.fill(false);
  const char* board = pos.Board.data();
  for (int i = 0; i < cells.EnemyCount; ++i) {
    const Cell c = cells.Enemies[i];
    const char piece = board[c];
    const int kind = PieceKind(piece);
    if (kind == Kind::Pawn) {
      MarkPawnTargets(board, c, PawnDirs(IsBlackPiece(piece)), map);
      continue;
    }
    const TPieceSteps& steps = PieceSteps[kind];
    for (int s = 0; s < steps.Count; ++s) MarkStepTargets(board, c, steps.Sets[s], map);
  }
}

// True when a king of the side not to move stands attacked.
bool OpponentKingAttacked(const TPosition& pos, const TPieceCells& cells) {
  const bool black = pos.BlackToMove;
  const char king = black ? 'K' : 'k';
  for (int i = 0; i < cells.EnemyCount; ++i) {
    const Cell c = cells.Enemies[i];
    if (pos.Board[c] == king && IsCellAttacked(pos, c, black)) return true;
  }
  return false;
}

// PawnScore over the gathered pawns.
std::int32_t PawnSum(const TPosition& pos, const TPieceCells& cells) {
  const bool black = pos.BlackToMove;
  const char pawn = black ? 'p' : 'P';
  const char king = black ? 'k' : 'K';
  const char knight = black ? 'N' : 'n';
  const auto& dirs = PawnDirs(black);
  const int cap1 = dirs[1];
  const int cap2 = dirs[2];
  const auto& b = pos.Board;
  auto enemyPiece = [&](char c) { return IsEnemyPiece(c, black) && PieceKind(c) != Kind::Pawn; };
  std::int32_t sum = 0;
  for (int i = 0; i < cells.PawnCount; ++i) {
    const Cell c = cells.Pawns[i];
    const bool oddCell = (FileOf(c) + RankOf(c)) % 2 == 0;
    if (black ? !oddCell : oddCell) ++sum;
    if (b[c - cap1] == king || b[c - cap2] == king) ++sum;
    if (b[c - cap1] == pawn || b[c - cap2] == pawn) {
      ++sum;
      if (enemyPiece(b[c + cap1]) || enemyPiece(b[c + cap2])) ++sum;
    }
    for (int k : KnightDirs) {
      const int u1 = c + cap1 + k;
      const int u2 = c + cap2 + k;
      if ((CellInRange(u1) && b[u1] == knight) || (CellInRange(u2) && b[u2] == knight)) ++sum;
    }
  }
  return sum;
}

// ActivityScore over the gathered pieces, map holding the other side's attacks.
std::int32_t ActivitySum(const TPosition& pos, const TPieceCells& cells, const TAttackMap& map) {
  const bool black = pos.BlackToMove;
  const auto& b = pos.Board;
  std::int32_t sum = 0;
  for (int i = 0; i < cells.MoverCount; ++i) {
    const Cell c = cells.Movers[i];
    const int kind = PieceKind(b[c]);
    auto gain = [&](int t) {
      const int targetKind = PieceKind(b[t]);
      return 1 + ((kind < targetKind || !map[t]) ? targetKind : 0);
    };
    if (IsKnightMover(kind)) {
      for (int o : KnightDirs) {
        const int t = c + o;
        if (!CellInRange(t)) continue;
        const char ct = b[t];
        if (!(ct == EmptyCell || (IsEnemyPiece(ct, black) && PieceKind(ct) != Kind::King))) continue;
        sum += gain(t);
        if (map[t]) continue;
        for (int o2 : KnightDirs) {
          const int u = t + o2;
          if (!CellInRange(u)) continue;
          const char cu = b[u];
          if (cu == EmptyCell || IsEnemyPiece(cu, black)) sum += gain(u);
        }
      }
    }
    if (IsBishopMover(kind)) {
      for (int s : BishopDirs) {
        for (int x = c + s; CellInRange(x); x += s) {
          const char cx = b[x];
          if (!(cx == EmptyCell || (IsEnemyPiece(cx, black) && PieceKind(cx) != Kind::King))) break;
          sum += gain(x);
        }
      }
    }
  }
  return sum;
}

// A move's text as MoveToStr writes it, kept without allocating.
struct TMoveText {
  std::array<char, 5> Chars;
  size_t Size;
  std::string_view View() const { return {Chars.data(), Size}; }
};

TMoveText MoveText(TMove move) {
  TMoveText text{};
  text.Chars[0] = static_cast<char>('a' + FileOf(MoveFrom(move)));
  text.Chars[1] = static_cast<char>('1' + RankOf(MoveFrom(move)));
  text.Chars[2] = static_cast<char>('a' + FileOf(MoveTo(move)));
  text.Chars[3] = static_cast<char>('1' + RankOf(MoveTo(move)));
  text.Size = 4;
  const int kind = MoveKind(move);
  if (IsPromotionKind(kind)) text.Chars[text.Size++] = PromotionLetter(kind);
  return text;
}

// True when text equals last with its two halves swapped (the third and
// fourth characters, then the first two, each cut at the end of last). The
// swapped text never has five characters, so a promotion never matches.
bool IsSwappedText(std::string_view text, std::string_view last) {
  return text.size() == 4 && last.size() >= 4 && text.substr(0, 2) == last.substr(2, 2) &&
         text.substr(2, 2) == last.substr(0, 2);
}

}  // namespace

std::int32_t TPositionalTerms::Sum() const {
  const auto& t = Term;
  return -t[0] - t[1] + t[2] + t[3] + t[4] + t[5] + t[6] + t[7] - t[8] - t[9];
}

bool IsPassedPawn(const TPosition& pos, Cell cell) {
  const int file = FileOf(cell);
  const int rank = RankOf(cell);
  const int first = std::max(file - 1, 0);
  const int last = std::min(file + 1, MaxFiles - 1);
  if (pos.Board[cell] == 'P') {
    for (int f = first; f <= last; ++f)
      for (int r = rank + 1; r <= 7; ++r)
        if (pos.Board[CellOf(f, r)] == 'p') return false;
  } else {
    for (int f = first; f <= last; ++f)
      for (int r = rank - 1; r >= 0; --r)
        if (pos.Board[CellOf(f, r)] == 'P') return false;
  }
  return true;
}

std::int32_t PawnScore(const TPosition& pos) {
  TPieceCells cells;
  GatherPieces(pos, cells);
  return PawnSum(pos, cells);
}

std::int32_t ActivityScore(const TPosition& pos) {
  TPieceCells cells;
  GatherPieces(pos, cells);
  TAttackMap map;
  MarkOpponentAttacks(pos, cells, map);
  return ActivitySum(pos, cells, map);
}

TPositionalTerms PositionalTerms(const TPosition& pos, TMove move) {
  TPositionalTerms terms;
  auto& t = terms.Term;
  const Cell from = MoveFrom(move);
  const Cell to = MoveTo(move);
  const char piece = pos.Board[from];
  const int kind = PieceKind(piece);

  // 1. TurnKindPenalty: by (FullMoveNumber - 1) mod 4, truncating.
  const long long r = (static_cast<long long>(pos.FullMoveNumber) - 1) % 4;
  if (r == 0) t[0] = 2 * kind;
  else if (r == 1) t[0] = kind;
  else if (r == 2) t[0] = 0;
  else if (r == 3) t[0] = -kind;
  else t[0] = kind;

  // 2. CentreDistance from the file of the to-cell (the rook's for castling).
  const float w = HasTenFiles(pos) ? 1.0f : 0.0f;
  t[1] = static_cast<std::int32_t>(std::trunc(std::fabs(static_cast<float>(FileOf(to)) - 3.5f - w)));

  // 3. CastlingBonus: king onto its own rook.
  t[2] = IsCastlingMove(pos, move) ? 10 : 0;

  // 4. EnPassantBonus: a pawn's diagonal step onto an empty cell.
  t[3] = IsEnPassantCapture(pos, move) ? 10 : 0;

  // 5. PassedPawnBonus, judged on the cell before the move.
  t[4] = 0;
  if (kind == Kind::Pawn && IsPassedPawn(pos, from)) t[4] = piece == 'P' ? 5 * RankOf(to) : 5 * (7 - RankOf(to));

  // 6. CheckBonus; 7, 8. pawns and activity with the mover to move again.
  TPosition q = pos;
  MakeMove(q, move);
  q.BlackToMove = !q.BlackToMove;
  TPieceCells cells;
  GatherPieces(q, cells);
  t[5] = OpponentKingAttacked(q, cells) ? 1 : 0;
  t[6] = PawnSum(q, cells);
  TAttackMap map;
  MarkOpponentAttacks(q, cells, map);
  t[7] = ActivitySum(q, cells, map);

  // 9, 10. History penalties.
  const size_t n = MoveHistory.size();
  const TMoveText text = MoveText(move);
  t[8] = n >= 4 && text.View() == MoveHistory[n - 4] ? 1 : 0;
  t[9] = n >= 2 && IsSwappedText(text.View(), MoveHistory[n - 2]) ? 1 : 0;
  return terms;
}

std::string EvaluationLine(TMove move, const TPositionalTerms& terms) {
  const auto& t = terms.Term;
  return Format("%-5s - %.2d - %.2d + %.2d + %.2d + %.2d + %.2d + %.2d + %.2d - %.2d - %.2d = %-.2d",
                MoveToStr(move).c_str(), t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], terms.Sum());
}

std::int32_t PositionalScore(const TPosition& pos, TMove move) {
  const TPositionalTerms terms = PositionalTerms(pos, move);
  if (LogEnabled()) LogAppend(EvaluationLine(move, terms), TLogTag::Trace);
  return terms.Sum();
}
