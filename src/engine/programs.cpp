#include "engine/programs.h"

#include "select/level.h"
#include "select/randommove.h"

const TProgram OrvaneProgram{"", &LevelledChoice, true};
const TProgram OrvaneRandomProgram{" Random", &RandomChoice, false};
