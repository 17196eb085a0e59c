// What a move choice reads, all of it passed in: the position, its legal
// moves, the game's history, the limits and the skill level. The random source and the trace
// come beside it. Both programs' choices have this shape.
#pragma once

#include <span>

#include "chess/board.h"
#include "select/positional.h"
#include "select/searchlimits.h"

class TRandom;
struct TChoiceTrace;

// Skill levels: 20 is the full choice, 0 a uniformly drawn legal move.
constexpr int MinSkillLevel = 0;
constexpr int MaxSkillLevel = 20;

struct TChoiceInput {
  const TPosition& Position;
  // The legal moves of Position, castling included (as king onto rook), in
  // generation order; never empty.
  std::span<const TMove> Legal;
  TMoveHistory History;
  TSearchLimits Limits;
  // Below MaxSkillLevel orvane draws among the legal moves weighted by their
  // exact scores (select/level.h); orvane-random ignores it.
  int Level = MaxSkillLevel;
};

// A program's move choice: one of input.Legal, drawn with random. Fills
// trace when one is given (orvane-random fills only the chosen move).
using TMoveChoice = TMove (*)(const TChoiceInput& input, TRandom& random, TChoiceTrace* trace);
