// UCI_LimitStrength and UCI_Elo: the Elo a level plays at, per variant, and
// the level an Elo asks for, from the variant table's measured Elos
// (chess/variants.h; doc/levels.md for how far they can be trusted).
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
