#include "select/positional.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>

#include "chess/makemove.h"
#include "chess/movetype.h"
#include "log/format.h"
#include "select/boardview.h"
#include "select/positionalroot.h"

namespace {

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

// Terms 1 to 5, read from the move in pos before it is played.
void MoveTerms(const TPosition& pos, TMove move, TPositionalTerms& terms) {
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
}

// Terms 6 to 8: the check, and pawns and activity with the mover to move
// again after the move, from the root's view where it serves.
void BoardTerms(const TPosition& pos, TMove move, TPositionalRoot& root, TPositionalTerms& terms) {
  auto& t = terms.Term;
  TPosition q = pos;
  MakeMove(q, move);
  q.BlackToMove = !q.BlackToMove;
  TPieceCells cells;
  TCellView view;
  TChangedCells changed;
  TCellSet touched;
  const bool fromRoot = root.ViewAfterMove(pos, q, cells, view, changed, touched);
  if (!fromRoot) {
    GatherPieces(q, cells, view);
    MarkOpponentAttacks(q, cells, view);
  }
  t[5] = OpponentKingAttacked(q, cells) ? 1 : 0;
  t[6] = PawnSum(q, cells);
  t[7] = fromRoot ? root.ActivityAfterMove(q, changed, touched, cells, view) : ActivitySum(q, cells, view);
}

// Terms 9 and 10: the move repeats the mover's move before last, or takes
// back its last one.
void HistoryTerms(TMove move, TMoveHistory history, TPositionalTerms& terms) {
  const size_t n = history.size();
  const TMoveText text = MoveText(move);
  terms.Term[8] = n >= 4 && text.View() == history[n - 4] ? 1 : 0;
  terms.Term[9] = n >= 2 && IsSwappedText(text.View(), history[n - 2]) ? 1 : 0;
}

}  // namespace

std::int32_t TPositionalTerms::Sum() const {
  std::int32_t sum = 0;
  for (size_t i = 0; i < Term.size(); ++i) sum += PositionalTermTable[i].Sign * Term[i];
  return sum;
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
  TCellView view;
  GatherPieces(pos, cells, view);
  return PawnSum(pos, cells);
}

std::int32_t ActivityScore(const TPosition& pos) {
  TPieceCells cells;
  TCellView view;
  GatherPieces(pos, cells, view);
  MarkOpponentAttacks(pos, cells, view);
  return ActivitySum(pos, cells, view);
}

TPositionalTerms PositionalTerms(const TPosition& pos, TMove move, TMoveHistory history, TPositionalRoot& root) {
  TPositionalTerms terms;
  MoveTerms(pos, move, terms);
  BoardTerms(pos, move, root, terms);
  HistoryTerms(move, history, terms);
  return terms;
}

TPositionalTerms PositionalTerms(const TPosition& pos, TMove move, TMoveHistory history) {
  // Large for the stack of a test thread, and a single move gains nothing from it.
  const auto root = std::make_unique<TPositionalRoot>();
  return PositionalTerms(pos, move, history, *root);
}

std::string EvaluationLine(TMove move, const TPositionalTerms& terms) {
  std::string line = Format("%-5s", MoveToStr(move).c_str());
  for (size_t i = 0; i < terms.Term.size(); ++i)
    line += Format(" %c %.2d", PositionalTermTable[i].Sign < 0 ? '-' : '+', terms.Term[i]);
  return line + Format(" = %-.2d", terms.Sum());
}
