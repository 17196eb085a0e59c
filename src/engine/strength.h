// UCI_LimitStrength and UCI_Elo: the Elo a level plays at, per variant, and
// the level an Elo asks for. The table is measured (doc/levels.md, the
// levels ladder): in chess and Chess960 on the scale of Debian's stockfish
// with UCI_LimitStrength, in the 10x8 variants on the ladder's own scale,
// orvane-random = 0 (see there for how far they can be trusted).
#pragma once

#include <string_view>

#include "select/choiceinput.h"

// The range of the UCI_Elo option: the lowest and the highest Elo any
// variant's levels play at.
constexpr int MinUciElo = 0;
constexpr int MaxUciElo = 1626;

// The Elo level plays at in variant (an unknown variant counts as chess).
int LevelElo(int level, std::string_view variant);

// The level whose Elo is nearest to elo in variant (the lower one of two
// equally near): level 0 below the table, 20 above it.
int LevelForElo(int elo, std::string_view variant);

// The level a think plays at: UCI_Elo's level when limitStrength is on,
// else skillLevel.
int PlayingLevel(int skillLevel, bool limitStrength, int elo, std::string_view variant);
