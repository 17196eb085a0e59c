// What a move choice reads, all of it passed in: the position, its legal
// moves, the game's history and the limits. The random source and the trace
// come beside it. Both programs' choices have this shape.
#pragma once

#include <span>

#include "chess/board.h"
#include "select/positional.h"
#include "select/searchlimits.h"

class TRandom;
struct TChoiceTrace;

struct TChoiceInput {
  const TPosition& Position;
  // The legal moves of Position, castling included (as king onto rook), in
  // generation order; never empty.
  std::span<const TMove> Legal;
  TMoveHistory History;
  TSearchLimits Limits;
};

// A program's move choice: one of input.Legal, drawn with random. Fills
// trace when one is given (orvane-random fills only the chosen move).
using TMoveChoice = TMove (*)(const TChoiceInput& input, TRandom& random, TChoiceTrace* trace);
