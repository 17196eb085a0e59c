// The move choice of orvane, the one the programs, the tests and the log
// all see: the tactical search over the legal moves with the positional
// terms folded in as its tie-break, then a random pick among equals.
#pragma once

#include "chess/board.h"
#include "select/choiceinput.h"
#include "select/choicetrace.h"
#include "select/random.h"

// One of input.Legal. The search gets its grace, then ends at the cap less
// a small share kept for the positional stage, or at a stop request, or at
// the clock's hard limit (select/searchlimits.h). When they cut it, a legal
// move that mates at once is played if there is one; else the choice is
// made among the root moves decided so far; when no legal move was, it is
// the legal move that keeps the most material once the exchange on its
// target cell is played out. Draws from random exactly once. Below
// MaxSkillLevel the levelled choice (select/level.h) takes the search's
// place, under the same limits and with the same fallback, and draws twice.
// With a trace, fills it (cleared first).
TMove ChooseMove(const TChoiceInput& input, TRandom& random, TChoiceTrace* trace = nullptr);

// Sets up what the first ChooseMove of the process would otherwise pay for on
// the clock: the exchange cache's table, allocated and zeroed (a large-page
// fault that can take milliseconds). Cheap once done; harmless while a search
// runs (it then touches nothing).
void PrepareChoice();
