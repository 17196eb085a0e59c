// orvane-random in the browser: a legal move drawn at random.
#include "engine/programs.h"
#include "web/worker.h"

const TProgram WebProgram = OrvaneRandomProgram;
