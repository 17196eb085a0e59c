// The "info" lines of a think, printed from the choice's trace: the one line
// of the Info option and, with "debug on", the trace as "info string" lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chess/board.h"
#include "select/choicetrace.h"

struct TInfoLine {
  int Depth = 0;
  std::int32_t Centipawns = 0;  // the score when Mate is empty
  std::optional<int> Mate;      // moves to mate: 1 the mover mates, -1 it is mated after its move, 0 it is mated now
  std::uint64_t Nodes = 0;
  std::int64_t Microseconds = 0;
  std::string Move;  // in the variant's notation; empty: no pv
};

// "info depth D score cp S nodes N nps R time T pv M" ("score mate K" for a
// mate; no pv without a move). time in whole milliseconds; nps from the
// microseconds, so that a think under a millisecond still gets one.
std::string InfoLineText(const TInfoLine& info);

// The line of a think whose choice filled trace and chose move (in the
// variant's notation).
TInfoLine InfoFromTrace(const TChoiceTrace& trace, std::int64_t microseconds, std::string move);

// The line of a think with no legal move: mated (mate 0) or stalemate (cp 0).
TInfoLine InfoWithoutMove(bool inCheck, std::int64_t microseconds);

// The trace as "info string" lines: the level and how many root moves were
// decided, every root move's score or bound, the candidates' positional
// terms. Moves in the variant's notation of pos.
std::vector<std::string> DebugLines(const TChoiceTrace& trace, int level, const TPosition& pos,
                                    std::string_view variant);
