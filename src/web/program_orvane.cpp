// orvane in the browser: tactical search, then positional score, then a random pick among equals.
#include "engine/programs.h"
#include "web/worker.h"

const TProgram WebProgram = OrvaneProgram;
