// One session of the command loop: the options, the game, the clocks of
// XBoard's protocol and the random source, owned by the loop and handed to
// each command's handler. The thinking thread never sees it: a think gets
// its own copy of what it reads (engine/think.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "chess/variants.h"
#include "engine/game.h"
#include "engine/strength.h"
#include "select/choiceinput.h"
#include "select/random.h"

// What the two programs differ in.
struct TProgram {
  const char* NameSuffix;  // after the version in "id name"
  TMoveChoice ChooseMove;  // called with a position that has a legal move
  bool HasLevels;          // offers Skill Level, UCI_LimitStrength and UCI_Elo
  void (*Prepare)();       // at start-up, so the first think pays nothing extra; may be null
};

constexpr std::uint32_t MaxSeed = 2147483647;

// What the options set (the option table, engine/options.cpp).
struct TOptionValues {
  std::string Variant = "chess";  // the UCI_Variant name as received, or the last check option's
  bool Chess960 = false;          // UCI_Chess960: with Variant, PlayedVariant tells the rules
  std::uint32_t Seed = 0;         // 0: a fresh seed per process; else the seed of every game
  int SkillLevel = MaxSkillLevel;
  bool LimitStrength = false;
  int Elo = MaxUciElo;
  bool Info = false;  // one "info" line before each "bestmove"
};

// XBoard's side of the game: who moves and the clocks it reports.
struct TXBoardState {
  bool Active = false;      // "xboard" was read: the lines are XBoard commands from then on
  bool Force = false;       // both sides' moves come from the GUI
  bool EngineWhite = false;  // the side the engine moves when not forced
  std::optional<std::int64_t> EngineTime, OpponentTime;  // milliseconds, from "time" and "otim"
  std::int64_t MovesPerSession = 0;
  std::int64_t IncrementMs = 0;
  std::optional<std::int64_t> MoveTimeMs;  // "st"
};

struct TSession {
  TSession(const TProgram& program, bool waitMode, bool infoMode)
      : Program(program), WaitMode(waitMode) {
    Options.Info = infoMode;
  }

  TProgram Program;
  TOptionValues Options;
  TGame Game;
  TRandom Generator;  // seeded at start-up, by the Seed option and at a new game
  bool WaitMode;      // -w: answers held back until the budget is nearly used up
  bool Debug = false;  // "debug on": each think also sends its trace
  TXBoardState XBoard;

  // The variant whose rules and castling notation the game follows.
  std::string_view Notation() const { return PlayedVariant(Options.Variant, Options.Chess960); }
};
