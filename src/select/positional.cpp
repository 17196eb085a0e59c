#include "select/positional.h"

#include <array>
#include <cmath>
#include <string_view>

#include "chess/attack.h"
#include "chess/directions.h"
#include "chess/makemove.h"
#include "chess/movegen.h"
#include "chess/movetype.h"
#include "chess/side.h"
#include "log/format.h"
#include "log/history.h"
#include "log/log.h"

namespace {

using TAttackMap = std::array<bool, BoardCells>;

// Every cell that a piece of the side not to move attacks or defends.
void MarkOpponentAttacks(const TPosition& pos, TAttackMap& map) {
  map.fill(false);
  TPosition copy = pos;
  copy.BlackToMove = !copy.BlackToMove;
  std::array<TMove, MaxMoves> moves;
  int count = 0;
  GenMoves(moves, count, copy, goPawnAttacks | goOwnPieces);
  for (int i = 0; i < count; ++i) map[MoveTo(moves[i])] = true;
}

// Part of a text, empty or shorter past its end (never throws).
std::string_view Slice(std::string_view text, size_t start, size_t length) {
  if (start >= text.size()) return {};
  return text.substr(start, length);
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
  for (int file = 0; file < MaxFiles; ++file) {
    for (int rank = 0; rank < MaxRanks; ++rank) {
      const Cell c = CellOf(file, rank);
      if (b[c] != pawn) continue;
      const bool oddCell = (file + rank) % 2 == 0;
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
  }
  return sum;
}

std::int32_t ActivityScore(const TPosition& pos) {
  TAttackMap map;
  MarkOpponentAttacks(pos, map);
  const bool black = pos.BlackToMove;
  const auto& b = pos.Board;
  std::int32_t sum = 0;
  ForEachOwnPiece(pos, black, [&](Cell c, char piece) {
    const int kind = PieceKind(piece);
    auto gain = [&](int t) {
      const int targetKind = PieceKind(b[t]);
      return 1 + ((kind < targetKind || !map[t]) ? targetKind : 0);
    };
    if (kind == Kind::Knight || kind == Kind::Archbishop || kind == Kind::Chancellor) {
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
    if (kind == Kind::Bishop || kind == Kind::Archbishop || kind == Kind::Queen) {
      for (int s : BishopDirs) {
        for (int x = c + s; CellInRange(x); x += s) {
          const char cx = b[x];
          if (!(cx == EmptyCell || (IsEnemyPiece(cx, black) && PieceKind(cx) != Kind::King))) break;
          sum += gain(x);
        }
      }
    }
  });
  return sum;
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

  // 6. CheckBonus.
  TPosition q = pos;
  MakeMove(q, move);
  t[5] = InCheck(q) ? 1 : 0;

  // 7, 8. Pawns and activity with the mover to move again.
  q.BlackToMove = !q.BlackToMove;
  t[6] = PawnScore(q);
  t[7] = ActivityScore(q);

  // 9, 10. History penalties.
  const size_t n = MoveHistory.size();
  t[8] = 0;
  t[9] = 0;
  if (n >= 2) {
    const std::string text = MoveToStr(move);
    if (n >= 4 && text == MoveHistory[n - 4]) t[8] = 1;
    if (n >= 2) {
      const std::string_view last = MoveHistory[n - 2];
      std::string swapped(Slice(last, 2, 2));
      swapped += Slice(last, 0, 2);
      if (text == swapped) t[9] = 1;
    }
  }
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
