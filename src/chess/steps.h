// The one way to walk the step table of chess/directions.h: generation,
// capture search, the attack tests, legality and the positional terms all go
// through WalkSteps, each with its own visitor that says where a line ends.
#pragma once

#include <cstdint>

#include "chess/directions.h"

// What a visitor asks of the walk after seeing a cell.
enum class TWalk : std::uint8_t {
  Next,     // the next cell along this line (a stepping set has none)
  EndLine,  // the next direction
  Finish,   // end the whole walk
};

// One cell of a walk: the cell, the unit step that led there, the attack
// class of the step set (Attacks::Jump, Straight, Diagonal or KingStep) and
// whether it is the first cell of its line.
struct TStep {
  Cell To;
  int Dir;
  std::uint8_t Class;
  bool First;
};

// Walks steps from from, set by set and direction by direction in the
// table's order (the order moves are generated in): visit(TStep) for the
// first cell of each direction and, for a sliding set, for every further
// cell while visit returns TWalk::Next. The walk reads no board: the visitor
// must end each line at the border at the latest. True when a visit returned
// TWalk::Finish. Always inlined, so that a constant table unrolls.
template <class TVisit>
[[gnu::always_inline]] inline bool WalkSteps(const TPieceSteps& steps, Cell from, TVisit&& visit) {
  for (int s = 0; s < steps.Count; ++s) {
    const TStepSet& set = steps.Sets[s];
    for (const int d : set.Dirs) {
      bool first = true;
      for (Cell to = from + d;; to += d) {
        const TWalk next = visit(TStep{to, d, set.Class, first});
        if (next == TWalk::Finish) return true;
        if (next == TWalk::EndLine || !set.Slide) break;
        first = false;
      }
    }
  }
  return false;
}

// WalkSteps over the steps of a piece kind that is a constant, for the
// loops run at almost every search node.
template <int TKind, class TVisit>
[[gnu::always_inline]] inline bool WalkKindSteps(Cell from, TVisit&& visit) {
  static constexpr TPieceSteps Steps = PieceSteps[TKind];
  return WalkSteps(Steps, from, visit);
}

// The eight lines through a cell: a queen's steps, rook lines first.
inline constexpr TPieceSteps CellLines = PieceSteps[Kind::Queen];

// Calls reach(cell) for every cell a piece with steps on from moves to,
// attacks or defends: each step and each line up to and including the first
// cell that is not empty, whoever holds it; never a border cell.
template <class TReach>
[[gnu::always_inline]] inline void ForEachReachedCell(const char* board, const TPieceSteps& steps, Cell from,
                                                      TReach&& reach) {
  WalkSteps(steps, from, [&](TStep step) {
    const char at = board[step.To];
    if (at == BorderCell) return TWalk::EndLine;
    reach(step.To);
    return at == EmptyCell ? TWalk::Next : TWalk::EndLine;
  });
}

// The first cell along d from cell (cell itself not counted) that is not
// empty: a piece or the border.
inline Cell FirstNonEmpty(const char* board, Cell cell, int d) {
  Cell c = cell + d;
  while (board[c] == EmptyCell) c += d;
  return c;
}

// Calls call(TKindConstant<kind>{}) with the piece kind as a compile-time
// constant, for kinds Knight .. King; nothing for the others.
template <int TValue>
struct TKindConstant {
  static constexpr int Value = TValue;
};
template <class TCall>
[[gnu::always_inline]] inline void WithKindConstant(int kind, TCall&& call) {
  switch (kind) {
    case Kind::Knight: call(TKindConstant<Kind::Knight>{}); break;
    case Kind::Bishop: call(TKindConstant<Kind::Bishop>{}); break;
    case Kind::Rook: call(TKindConstant<Kind::Rook>{}); break;
    case Kind::Archbishop: call(TKindConstant<Kind::Archbishop>{}); break;
    case Kind::Chancellor: call(TKindConstant<Kind::Chancellor>{}); break;
    case Kind::Queen: call(TKindConstant<Kind::Queen>{}); break;
    case Kind::King: call(TKindConstant<Kind::King>{}); break;
    default: break;
  }
}
