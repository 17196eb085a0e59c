// The move choice of orvane-random: a uniformly drawn legal move.
#pragma once

#include "select/choiceinput.h"
#include "select/choicetrace.h"
#include "select/random.h"

// One of input.Legal, drawn uniformly; it takes no time, so the limits play
// no part. While a log is installed it also notes the generated moves that
// the legal list left out. With a trace, fills the chosen move, the material
// balance for the side to move as its score (depth 0) and the legal moves as
// its nodes.
TMove RandomMove(const TChoiceInput& input, TRandom& random, TChoiceTrace* trace = nullptr);
