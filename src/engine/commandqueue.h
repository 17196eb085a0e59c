// The command loop of the programs: it reads on while a think runs, so that
// "stop", "isready", "quit" and the end of input act at once. Lines that must
// wait for the think's answer are queued and run in order once it has
// answered.
#pragma once

#include <deque>
#include <string>

#include "engine/engine.h"

class TCommandQueue {
 public:
  explicit TCommandQueue(TEngine& engine) : Engine(engine) {}
  // Takes one line as read: "stop" ends the running think or hold at once
  // and lets its answer out before the next line is taken (with nothing
  // running it is only logged); "isready", "uci" and the lines that touch
  // nothing the think reads are handled at once; the others run at once when
  // no think runs and nothing is queued, else they are queued. False for
  // "quit": the caller ends the loop. The line is folded in place and may be
  // moved from.
  bool Take(std::string& received);
  // Lets the answer of a finished think out, then runs the queued lines, in
  // order, while no think runs; a queued "go" starts one and the rest wait
  // for its answer.
  void RunReady();
  // At "quit" or the end of input: ends the running think (in UCI it
  // answers), runs the queued lines before the first queued "go" (they take
  // no time) and drops that "go" and the rest, logged: a queued "go" never
  // answers.
  void Finish();

 private:
  TEngine& Engine;
  std::deque<std::string> Lines;  // folded
};

// Reads and handles the lines of inputDescriptor until "quit" or the end of
// input, then ends a running think. A reader thread blocks on the input and
// posts each line; the think posts its answer to the same inbox, so the loop
// sleeps in one wait and is woken by whichever comes first.
void RunCommandLoop(int inputDescriptor, const TProgram& program, bool waitMode, bool infoMode);
