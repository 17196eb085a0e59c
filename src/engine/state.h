// The process-wide state of the command loop. The main thread changes it only
// while no think runs; the thinking thread reads it without locks (starting a
// think and waiting for its end order the accesses).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "chess/board.h"
#include "engine/event.h"
#include "engine/processus.h"
#include "parser/patterns.h"
#include "select/choiceinput.h"
#include "select/random.h"

// What the two programs differ in.
struct TProgram {
  const char* NameSuffix;  // after the version in "id name"
  TMoveChoice ChooseMove;  // called with a position that has a legal move
  bool HasLevels;          // offers Skill Level, UCI_LimitStrength and UCI_Elo
  void (*Prepare)();       // at start-up, so the first think pays nothing extra; may be null
};

extern TProgram Program;
extern TPosition CurrentPosition;
// The last moves of the last accepted "position" command, as received: the
// KeptMoves last ones (all when there are fewer), which is all the move
// choice reads of the game, so a long game costs no memory here.
constexpr std::size_t KeptMoves = HistoryReach;
extern TStringArray GameHistory;
// The random source of every move choice; seeded at start-up, by the Seed
// option and at a new game.
extern TRandom Generator;
extern std::string Variant;     // the UCI_Variant name, or the last check option's
extern bool Chess960Flag;       // UCI_Chess960: with Variant, PlayedVariant tells the rules
extern std::uint32_t MoveTime;  // milliseconds, from the last "go"
extern TGoParams GoParams;      // the clock fields of the last "go"
extern bool WaitMode;
constexpr std::uint32_t MaxSeed = 2147483647;
extern std::uint32_t SeedOption;  // the Seed option: 0 for a fresh seed per process, else the seed of every game
// The strength options: Skill Level, and UCI_Elo when UCI_LimitStrength is on.
extern int SkillLevel;
extern bool LimitStrength;
extern int EloOption;
extern bool InfoOption;    // the Info option: one "info" line before each "bestmove"
extern bool DebugMode;     // "debug on": the choice's trace goes out too (main thread only)
extern bool TraceThink;    // DebugMode as the last "go" found it: the think then sends its trace
extern TEvent ThinkEvent;  // signalled by "stop" and "quit", reset before each search
extern std::unique_ptr<TProcessus> ThinkingThread;  // made at the first "go", kept until shutdown

// The position before any "position" command: a board without squares, so
// that "go" finds no move and "board" shows only border cells.
TPosition NoPosition();
