// orvane: tactical search, then positional score, then a random pick among equals.
#include "engine/engine.h"
#include "select/bestmove.h"

int main(int argc, char** argv) { return RunEngine(argc, argv, {"", &BestMove}); }
