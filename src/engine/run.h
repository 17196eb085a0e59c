// The programs' start: their arguments, then the command loop on standard
// input and output.
#pragma once

#include "engine/session.h"

// Reads and handles standard input until "quit" or its end, then ends a
// running think (in UCI its answer still goes out). Returns the exit status
// (always 0). Arguments: -w or --wait (wait mode), -i or --info (the Info
// option on from the start), in any order; others are ignored.
int RunEngine(int argc, char** argv, const TProgram& program);
