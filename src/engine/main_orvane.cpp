// orvane: tactical search, then positional score, then a random pick among equals.
#include "engine/engine.h"
#include "select/choice.h"

int main(int argc, char** argv) { return RunEngine(argc, argv, {"", &ChooseMove}); }
