// orvane-random: plays a legal move drawn at random.
#include "engine/run.h"
#include "engine/programs.h"

int main(int argc, char** argv) { return RunEngine(argc, argv, OrvaneRandomProgram); }
