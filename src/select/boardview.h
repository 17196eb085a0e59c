// The board as the positional terms read it: the pieces gathered in one walk
// (own pawns, own knight- or bishop-moving pieces, every enemy letter), a
// one-byte view of each cell, and the sums of the pawn and activity terms
// over them. Every position the engine holds has border on every cell outside
// the 10x8 area (loading a FEN leaves it so and moves keep it); the walk
// asserts it instead of handling boards without one.
#pragma once

#include <array>
#include <cstdint>

#include "chess/board.h"
#include "chess/directions.h"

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

// The pieces the activity term measures: knight jumps and diagonal lines.
constexpr bool IsKnightMover(int kind) { return (KindAttacks(kind) & Attacks::Jump) != 0; }
constexpr bool IsBishopMover(int kind) { return (KindAttacks(kind) & Attacks::Diagonal) != 0; }

// What a cell's letter is to the side to move, as bits.
constexpr std::uint8_t RoleOwnPawn = 1;
constexpr std::uint8_t RoleOwnMover = 2;  // a knight- or bishop-moving piece
constexpr std::uint8_t RoleEnemy = 4;     // any letter of the other side

// The roles of every letter, indexed by the side to move (1: black) and the
// letter as an unsigned byte.
inline constexpr auto LetterRoles = [] {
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
inline constexpr auto LetterViews = [] {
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
inline constexpr auto ViewGains = [] {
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

// True when every cell outside the 10x8 area is border.
bool BorderAroundArea(const char* board);

// Fills cells and view from pos, as seen by its side to move: the lists from
// the 10x8 area, the view without attacks. The board must have its border
// (asserted).
void GatherPieces(const TPosition& pos, TPieceCells& cells, TCellView& view);

// Marks in view every cell that a piece of the side not to move attacks or
// defends.
void MarkOpponentAttacks(const TPosition& pos, const TPieceCells& cells, TCellView& view);

// A set of cells, as bits by cell.
struct TCellSet {
  std::array<std::uint64_t, (BoardCells + 63) / 64> Words{};
  void Add(Cell c) { Words[c / 64] |= std::uint64_t{1} << (c % 64); }
  bool Meets(const TCellSet& other) const {
    std::uint64_t common = 0;
    for (size_t w = 0; w < Words.size(); ++w) common |= Words[w] & other.Words[w];
    return common != 0;
  }
};

// What the knight- or bishop-moving piece on c adds to the activity term:
// its jumps and diagonals over view. Calls read(cell) for every cell of view
// it looks at, so a view that differs on none of them gives the same sum.
template <class TRead>
std::int32_t PieceActivity(const char* board, Cell c, const TCellView& view, TRead&& read) {
  const int kind = PieceKind(board[c]);
  const auto& gains = ViewGains[kind];
  std::int32_t sum = 0;
  if (IsKnightMover(kind)) {
    for (int o : KnightDirs) {
      const int t = c + o;
      if (!CellInRange(t)) continue;
      read(t);
      if (!IsActivityTarget(view[t])) continue;
      sum += gains[view[t]];
      if (view[t] & ViewAttacked) continue;
      // Every open cell one more jump away, the piece's own cell never.
      for (int o2 : KnightDirs) {
        const int u = t + o2;
        if (!CellInRange(u)) continue;
        read(u);
        sum += gains[view[u]];
      }
    }
  }
  if (IsBishopMover(kind)) {
    for (int s : BishopDirs) {
      for (int x = c + s; CellInRange(x); x += s) {
        read(x);
        if (!IsActivityTarget(view[x])) break;
        sum += gains[view[x]];
      }
    }
  }
  return sum;
}

// PieceActivity without noting the cells read.
std::int32_t PieceActivity(const char* board, Cell c, const TCellView& view);

// ActivityScore over the gathered pieces of pos and the view of its cells.
std::int32_t ActivitySum(const TPosition& pos, const TPieceCells& cells, const TCellView& view);

// PawnScore over the gathered pawns of pos.
std::int32_t PawnSum(const TPosition& pos, const TPieceCells& cells);

// True when a king of the side not to move stands attacked.
bool OpponentKingAttacked(const TPosition& pos, const TPieceCells& cells);
