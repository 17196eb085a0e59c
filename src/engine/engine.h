// The command loop shared by both programs.
#pragma once

#include <string_view>

#include "engine/state.h"

// Start-up, the command loop on standard input, and shutdown. Returns the
// exit status (always 0). Arguments: -w or --wait (wait mode), -i or --info
// (the Info option on from the start), in any order; others are ignored.
int RunEngine(int argc, char** argv, const TProgram& program);

// The pieces of RunEngine, for tests that drive the loop in-process.
void StartEngine(const TProgram& program, bool waitMode, bool infoMode = false);
// Handles one command line, its blanks and tabs folded first; false when it
// was "quit". While a think runs, a line that HandledWithoutWaiting accepts
// is handled at once; any other line waits for the think's answer ("stop" and
// "quit" end the think first). For callers that hand over one line at a time
// and may block (the web worker, the fuzzer); the programs read through
// RunCommandLoop, which never blocks on a think. An error raised while a command is handled is
// logged and the command has no effect.
bool HandleCommand(std::string_view line);
// Handles one folded line at once, without waiting for a think: the caller
// knows that none runs or that the line touches nothing it reads. An error
// raised while the command is handled is logged and the command has no
// effect. "quit" is not handled here.
void ExecuteCommand(std::string_view line);
// Signals the think event, as "quit" does, waits for a running think and
// ends the thinking thread.
void StopEngine();

// Waits for a running think to finish (it writes "bestmove" first). Once it
// returns no think runs and the state may be changed; the thread is kept for
// the next "go".
void StopThinking();
