/*
 * Binds each program to its move choice; only orvane has levels and a start-up preparation.
 */
#include "engine/programs.h"

#include "select/choice.h"
#include "select/randommove.h"

const TProgram OrvaneProgram{"", &ChooseMove, true, &PrepareChoice};
const TProgram OrvaneRandomProgram{" Random", &RandomMove, false, nullptr};
