// The WebAssembly entry of the web edition: the Worker glue (web/wasm/worker.js)
// hands it command lines one at a time instead of standard input. Output goes
// through the engine's own Send to standard output, which the runtime turns
// into one message per line.
#pragma once

#include "engine/session.h"

// The program of this build: orvane or orvane-random (one file each).
extern const TProgram WebProgram;
