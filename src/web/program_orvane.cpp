// orvane in the browser: tactical search, then positional score, then a random pick among equals.
#include "select/choice.h"
#include "web/worker.h"

const TProgram WebProgram{"", &ChooseMove};
