// Constant step tables shared by generation, attack tests and evaluation.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "chess/board.h"

// Order matters: it is the order in which moves are produced.
constexpr std::array<int, 4> RookDirs{-15, 1, 15, -1};
constexpr std::array<int, 4> BishopDirs{-16, -14, 16, 14};
constexpr std::array<int, 8> KnightDirs{-17, -31, -29, -13, 17, 31, 29, 13};
// Entry 0 is the push, entries 1 and 2 the captures.
constexpr std::array<int, 3> WhitePawnDirs{1, -14, 16};
constexpr std::array<int, 3> BlackPawnDirs{-1, 14, -16};
constexpr const std::array<int, 3>& PawnDirs(bool black) { return black ? BlackPawnDirs : WhitePawnDirs; }

// Queen, rook, bishop, knight; archbishop and chancellor on ten files only.
constexpr std::array<int, 6> PromotionKinds{Kind::Queen,  Kind::Rook,       Kind::Bishop,
                                            Kind::Knight, Kind::Archbishop, Kind::Chancellor};

// Castling destinations by board width (index 0: 8 files, 1: 10 files).
constexpr std::array<int, 2> KingSideKingFile{6, 8};
constexpr std::array<int, 2> KingSideRookFile{5, 7};
constexpr int QueenSideKingFile = 2;
constexpr int QueenSideRookFile = 3;

// How a piece moves apart from pawns: one or two step sets, in generation
// order (a queen goes rook lines first, an archbishop jumps first, a
// chancellor jumps last). Generation, capture search and quiet-move tests all
// walk this one table.
struct TStepSet {
  std::span<const int> Dirs;
  bool Slide;
};
struct TPieceSteps {
  int Count;
  std::array<TStepSet, 2> Sets;
};

// Indexed by piece kind (2 knight .. 8 king); kinds 0 and 1 have no steps.
constexpr std::array<TPieceSteps, 9> PieceSteps{{
    {0, {}},
    {0, {}},
    {1, {{{KnightDirs, false}, {}}}},
    {1, {{{BishopDirs, true}, {}}}},
    {1, {{{RookDirs, true}, {}}}},
    {2, {{{KnightDirs, false}, {BishopDirs, true}}}},
    {2, {{{RookDirs, true}, {KnightDirs, false}}}},
    {2, {{{RookDirs, true}, {BishopDirs, true}}}},
    {2, {{{RookDirs, false}, {BishopDirs, false}}}},
}};

// Tables indexed by the difference of two cells.
constexpr int GeometryOffset = BoardCells;

// Knight jumps between two cells.
constexpr std::array<bool, 2 * BoardCells + 1> MakeJumps() {
  std::array<bool, 2 * BoardCells + 1> table{};
  for (int d : KnightDirs) table[GeometryOffset + d] = true;
  return table;
}

// The unit step of the line from one board square to another (a - b =
// k * step), 0 when no rook or bishop line joins them. With at most 7 rank
// steps and 9 file steps every difference has one reading.
constexpr std::array<signed char, 2 * BoardCells + 1> MakeLineSteps() {
  std::array<signed char, 2 * BoardCells + 1> table{};
  for (int d : RookDirs) {
    const int limit = (d == 15 || d == -15) ? MaxFiles - 1 : MaxRanks - 1;
    for (int k = 1; k <= limit; ++k) table[GeometryOffset + k * d] = static_cast<signed char>(d);
  }
  for (int d : BishopDirs)
    for (int k = 1; k < MaxRanks; ++k) table[GeometryOffset + k * d] = static_cast<signed char>(d);
  return table;
}

inline constexpr auto Jumps = MakeJumps();
inline constexpr auto LineSteps = MakeLineSteps();

constexpr bool IsJump(Cell a, Cell b) { return Jumps[GeometryOffset + a - b]; }
constexpr int LineStep(Cell a, Cell b) { return LineSteps[GeometryOffset + a - b]; }

// Whether cell lies strictly between from and to on the line that joins them
// (false when no line does).
constexpr bool LiesBetween(Cell cell, Cell from, Cell to) {
  const int step = LineStep(to, from);
  return step != 0 && LineStep(cell, from) == step && (cell - from) / step < (to - from) / step;
}

// How a piece attacks, as classes: the one place that says which kinds jump
// like a knight, slide along ranks and files or along diagonals, step like a
// king, or take like a pawn. Derived from PieceSteps, so generation and every
// attack test agree by construction.
namespace Attacks {
constexpr std::uint8_t Jump = 1;
constexpr std::uint8_t Straight = 2;  // rook lines
constexpr std::uint8_t Diagonal = 4;  // bishop lines
constexpr std::uint8_t KingStep = 8;  // one step along either
constexpr std::uint8_t Pawn = 16;
}  // namespace Attacks

// The attack classes of a piece kind (0 for none).
constexpr std::uint8_t KindAttacks(int kind) {
  if (kind == Kind::Pawn) return Attacks::Pawn;
  if (kind < 0 || kind >= static_cast<int>(PieceSteps.size())) return 0;
  std::uint8_t classes = 0;
  const TPieceSteps& steps = PieceSteps[kind];
  for (int s = 0; s < steps.Count; ++s) {
    const TStepSet& set = steps.Sets[s];
    if (set.Dirs.data() == KnightDirs.data()) classes |= Attacks::Jump;
    else if (!set.Slide) classes |= Attacks::KingStep;
    else if (set.Dirs.data() == RookDirs.data()) classes |= Attacks::Straight;
    else classes |= Attacks::Diagonal;
  }
  return classes;
}
static_assert(KindAttacks(Kind::Archbishop) == (Attacks::Jump | Attacks::Diagonal));
static_assert(KindAttacks(Kind::Queen) == (Attacks::Straight | Attacks::Diagonal));

// The attack classes of every letter that is a piece of the given colour
// (index 1: black), by the letter as an unsigned byte; 0 for every other
// letter, so that one look-up also tests the colour.
inline constexpr auto LetterAttackTable = [] {
  std::array<std::array<std::uint8_t, 256>, 2> table{};
  for (int i = 0; i < 256; ++i) {
    const char c = static_cast<char>(i);
    if (IsWhitePiece(c)) table[0][i] = KindAttacks(PieceKind(c));
    if (IsBlackPiece(c)) table[1][i] = KindAttacks(PieceKind(c));
  }
  return table;
}();

constexpr std::uint8_t LetterAttacks(char letter, bool black) {
  return LetterAttackTable[black ? 1 : 0][static_cast<unsigned char>(letter)];
}
// The line class of a rook or bishop step.
constexpr std::uint8_t LineClass(bool straight) { return straight ? Attacks::Straight : Attacks::Diagonal; }
