// One think: everything it reads handed over by value, everything it found
// out handed back, so that the thinking thread shares no state with the
// command loop but the stop request.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chess/board.h"
#include "engine/event.h"
#include "parser/patterns.h"
#include "select/choiceinput.h"
#include "select/choicetrace.h"
#include "select/random.h"

struct TThinkRequest {
  TPosition Position{};
  std::vector<std::string> History;  // the last moves, as many as the choice reads
  TGoParams Go;                      // the clock fields, as a go line gives them
  std::string Notation;              // the variant whose castling notation the answer uses
  int Level = MaxSkillLevel;
  TMoveChoice Choose = nullptr;
  TRandom Generator;  // the session's; the answer hands it back advanced
  bool WaitMode = false;
  bool Info = false;   // one "info" line before the answer
  bool Trace = false;  // "debug on": the choice's trace as "info string" lines (programs with levels)
};

struct TThinkAnswer {
  std::string Move = "0000";           // in the notation asked for; 0000 without a legal move
  std::vector<std::string> InfoLines;  // to go out before the answer
  TRandom Generator;
};

// Thinks on the caller's thread: the program's choice (or, after an error, a
// random legal move), the info lines, and in wait mode the hold until about
// 100 ms before the budget or until stop is signalled. trace is scratch space
// for the choice's trace (large, so it is not on the stack). Never raises.
TThinkAnswer Think(TThinkRequest& request, TEvent& stop, TChoiceTrace& trace);

// "hh:mm:ss:mmm" with the hours modulo 24.
std::string FormatElapsed(std::int64_t milliseconds);
