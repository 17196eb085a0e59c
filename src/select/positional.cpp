#include "select/positional.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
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

constexpr bool IsKnightMover(int kind) {
  return kind == Kind::Knight || kind == Kind::Archbishop || kind == Kind::Chancellor;
}
constexpr bool IsBishopMover(int kind) {
  return kind == Kind::Bishop || kind == Kind::Archbishop || kind == Kind::Queen;
}

// What a cell's letter is to the side to move, as bits.
constexpr std::uint8_t RoleOwnPawn = 1;
constexpr std::uint8_t RoleOwnMover = 2;  // a knight- or bishop-moving piece
constexpr std::uint8_t RoleEnemy = 4;     // any letter of the other side

// The roles of every letter, indexed by the side to move (1: black) and the
// letter as an unsigned byte.
constexpr auto LetterRoles = [] {
  std::array<std::array<std::uint8_t, 256>, 2> roles{};
  for (int black = 0; black < 2; ++black) {
    for (int i = 0; i < 256; ++i) {
      const char c = static_cast<char>(i);
      const bool own = black ? IsBlackPiece(c) : IsWhitePiece(c);
      const bool enemy = black ? IsWhitePiece(c) : IsBlackPiece(c);
      const int kind = PieceKind(c);
      int role = 0;
      if (own && kind == Kind::Pawn) role |= RoleOwnPawn;
      if (own && (IsKnightMover(kind) || IsBishopMover(kind))) role |= RoleOwnMover;
      if (enemy) role |= RoleEnemy;
      roles[black][i] = static_cast<std::uint8_t>(role);
    }
  }
  return roles;
}();

// A cell as the activity term sees it, one byte: the kind of what stands
// there (bits 0..3) and bit Open when it is empty or holds a letter of the
// other side, both only then (0 otherwise); bit Attacked when the other side
// attacks or defends it.
using TCellView = std::array<std::uint8_t, BoardCells>;
constexpr std::uint8_t ViewKind = 0x0F;
constexpr std::uint8_t ViewOpen = 0x10;
constexpr std::uint8_t ViewAttacked = 0x20;

// The view of every letter before attacks are marked, by side to move.
constexpr auto LetterViews = [] {
  std::array<std::array<std::uint8_t, 256>, 2> views{};
  for (int black = 0; black < 2; ++black) {
    for (int i = 0; i < 256; ++i) {
      const char c = static_cast<char>(i);
      const bool enemy = black ? IsWhitePiece(c) : IsBlackPiece(c);
      if (c == EmptyCell || enemy) views[black][i] = static_cast<std::uint8_t>(ViewOpen | PieceKind(c));
    }
  }
  return views;
}();

// What a piece of each kind gains on a cell of each view: nothing unless the
// cell is open; else 1, plus the kind standing there unless that is no more
// than the piece's own and the cell is attacked.
constexpr auto ViewGains = [] {
  std::array<std::array<std::uint8_t, 64>, Kind::King + 1> gains{};
  for (int kind = 0; kind <= Kind::King; ++kind) {
    for (int view = 0; view < 64; ++view) {
      const int targetKind = view & ViewKind;
      const bool attacked = (view & ViewAttacked) != 0;
      if (view & ViewOpen)
        gains[kind][view] = static_cast<std::uint8_t>(1 + ((kind < targetKind || !attacked) ? targetKind : 0));
    }
  }
  return gains;
}();

// An open cell without a king: where a knight jump or a diagonal may go.
constexpr bool IsActivityTarget(std::uint8_t view) { return (view & ViewOpen) != 0 && (view & ViewKind) != Kind::King; }

// True when every cell outside the 10x8 area is border, as loading a FEN
// leaves it and playing moves on the board keeps it.
bool BorderAroundArea(const char* board) {
  static constexpr char Border[] = "################################################";
  static_assert(sizeof Border > CellOf(0, 0) && sizeof Border > BoardCells - CellOf(MaxFiles - 1, MaxRanks));
  auto border = [&](Cell first, Cell end) { return std::memcmp(board + first, Border, end - first) == 0; };
  bool all = border(0, CellOf(0, 0)) && border(CellOf(MaxFiles - 1, MaxRanks), BoardCells);
  for (int file = 0; file + 1 < MaxFiles; ++file) all = all && border(CellOf(file, MaxRanks), CellOf(file + 1, 0));
  return all;
}

// Bit 7 of every byte of word that equals the byte of repeated (a byte
// repeated eight times), nothing else; no carry runs between bytes.
constexpr std::uint64_t EqualBytes(std::uint64_t word, std::uint64_t repeated) {
  constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
  const std::uint64_t x = word ^ repeated;
  return ~(((x & low7) + low7) | x | low7);
}
constexpr std::uint64_t EveryByte = 0x0101010101010101ull;
static_assert(EqualBytes(0x2E41232E00FF2E2Eull, EveryByte * '.') == 0x8000008000008080ull);

// The index in memory order of the byte whose bit 7 is the lowest set bit of
// flags (a word loaded with memcpy).
int FirstFlaggedByte(std::uint64_t flags) {
  const int bit = std::countr_zero(flags) / 8;
  return std::endian::native == std::endian::little ? bit : 7 - bit;
}

// Fills cells and view from pos, as seen by its side to move: the lists from
// the 10x8 area, the view without attacks. The eight cells of a file lie
// side by side: empty and border cells are told apart a file at a time, and
// only the others are looked at one by one.
void GatherPieces(const TPosition& pos, TPieceCells& cells, TCellView& view) {
  static_assert(CellOf(0, 1) - CellOf(0, 0) == 1 && MaxRanks == sizeof(std::uint64_t) && ViewOpen == 0x80 >> 3);
  const int side = pos.BlackToMove ? 1 : 0;
  const auto& roles = LetterRoles[side];
  const auto& views = LetterViews[side];
  const char* board = pos.Board.data();
  view.fill(0);
  int pawns = 0, movers = 0, enemies = 0;
  for (int file = 0; file < MaxFiles; ++file) {
    const Cell first = CellOf(file, 0);
    std::uint64_t word;
    std::memcpy(&word, board + first, sizeof word);
    const std::uint64_t empty = EqualBytes(word, EveryByte * EmptyCell);
    const std::uint64_t open = empty >> 3;  // bit 7 to bit 4, ViewOpen
    std::memcpy(view.data() + first, &open, sizeof open);
    std::uint64_t occupied = ~(empty | EqualBytes(word, EveryByte * BorderCell)) & (EveryByte << 7);
    for (; occupied != 0; occupied &= occupied - 1) {
      const Cell c = first + FirstFlaggedByte(occupied);
      const auto letter = static_cast<unsigned char>(board[c]);
      view[c] = views[letter];
      const std::uint8_t role = roles[letter];
      cells.Pawns[pawns] = c;
      pawns += role & RoleOwnPawn;
      cells.Movers[movers] = c;
      movers += (role & RoleOwnMover) >> 1;
      cells.Enemies[enemies] = c;
      enemies += (role & RoleEnemy) >> 2;
    }
  }
  cells.PawnCount = pawns;
  cells.MoverCount = movers;
  cells.EnemyCount = enemies;
  // Border views as nothing, so only a board with more around it needs this.
  if (!BorderAroundArea(board))
    for (int c = 0; c < BoardCells; ++c) view[c] = views[static_cast<unsigned char>(board[c])];
}

// Marks the cells a pawn on from attacks: both diagonal cells that are part
// of the board, whatever stands there.
void MarkPawnTargets(const char* board, Cell from, const std::array<int, 3>& dirs, TCellView& view) {
  for (int i = 1; i <= 2; ++i) {
    const Cell to = from + dirs[i];
    if (IsBoardSquare(board[to])) view[to] |= ViewAttacked;
  }
}

// Marks the cells one step set reaches from from: each step, or each line up
// to and including the first cell that is not empty, whoever holds it.
void MarkStepTargets(const char* board, Cell from, const TStepSet& steps, TCellView& view) {
  for (const int d : steps.Dirs) {
    Cell c = from;
    while (board[c + d] != BorderCell) {
      c += d;
      view[c] |= ViewAttacked;
      if (!steps.Slide || board[c] != EmptyCell) break;
    }
  }
}

// Marks in view every cell that a piece of the side not to move attacks or
// defends (the targets its moves would have with pawn attacks and own pieces
// counted).
void MarkOpponentAttacks(const TPosition& pos, const TPieceCells& cells, TCellView& view) {
  const char* board = pos.Board.data();
  for (int i = 0; i < cells.EnemyCount; ++i) {
    const Cell c = cells.Enemies[i];
    const char piece = board[c];
    const int kind = PieceKind(piece);
    if (kind == Kind::Pawn) {
      MarkPawnTargets(board, c, PawnDirs(IsBlackPiece(piece)), view);
      continue;
    }
    const TPieceSteps& steps = PieceSteps[kind];
    for (int s = 0; s < steps.Count; ++s) MarkStepTargets(board, c, steps.Sets[s], view);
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

// ActivityScore over the gathered pieces of pos and the view of its cells.
std::int32_t ActivitySum(const TPosition& pos, const TPieceCells& cells, const TCellView& view) {
  std::int32_t sum = 0;
  for (int i = 0; i < cells.MoverCount; ++i) {
    const Cell c = cells.Movers[i];
    const int kind = PieceKind(pos.Board[c]);
    const auto& gains = ViewGains[kind];
    if (IsKnightMover(kind)) {
      for (int o : KnightDirs) {
        const int t = c + o;
        if (!CellInRange(t) || !IsActivityTarget(view[t])) continue;
        sum += gains[view[t]];
        if (view[t] & ViewAttacked) continue;
        // Every open cell one more jump away, the piece's own cell never.
        for (int o2 : KnightDirs) {
          const int u = t + o2;
          if (CellInRange(u)) sum += gains[view[u]];
        }
      }
    }
    if (IsBishopMover(kind)) {
      for (int s : BishopDirs)
        for (int x = c + s; CellInRange(x) && IsActivityTarget(view[x]); x += s) sum += gains[view[x]];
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
  TCellView view;
  GatherPieces(q, cells, view);
  t[5] = OpponentKingAttacked(q, cells) ? 1 : 0;
  t[6] = PawnSum(q, cells);
  MarkOpponentAttacks(q, cells, view);
  t[7] = ActivitySum(q, cells, view);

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
