// orvane-random in the browser: plays a legal move drawn at random.
#include "select/randommove.h"
#include "web/worker.h"

const TProgram WebProgram{" Random", &RandomMove};
