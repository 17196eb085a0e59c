// orvane: tactical search, then positional score, then a random pick among
// equals; weaker on request (Skill Level, UCI_Elo).
#include "engine/run.h"
#include "engine/programs.h"

int main(int argc, char** argv) { return RunEngine(argc, argv, OrvaneProgram); }
