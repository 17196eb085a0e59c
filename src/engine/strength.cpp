/*
 * Converts between playing levels and Elo through the variant table's per-level Elos, using the
 * chess table for a variant the table does not know. PlayingLevel chooses between Skill Level and
 * UCI_Elo's level.
 */
#include "engine/strength.h"

#include <cstdlib>

#include "chess/variants.h"

namespace {

// A level indexes the Elo table directly, so the table needs exactly one entry per level, counted
// from 0.
static_assert(LevelCount == MaxSkillLevel + 1 && MinSkillLevel == 0);

const TLevelElos& ElosOf(std::string_view variant) {
  const TVariant* known = FindVariant(variant);
  return (known != nullptr ? known : FindVariant("chess"))->LevelElos;
}

}  // namespace

int LevelElo(int level, std::string_view variant) {
  if (level < MinSkillLevel) level = MinSkillLevel;
  if (level > MaxSkillLevel) level = MaxSkillLevel;
  return ElosOf(variant)[static_cast<std::size_t>(level)];
}

int LevelForElo(int elo, std::string_view variant) {
  const TLevelElos& elos = ElosOf(variant);
  // best starts at level 0 and only a strictly nearer Elo replaces it, so of two equally near
  // levels the lower one stays.
  int best = MinSkillLevel;
  for (int level = MinSkillLevel; level <= MaxSkillLevel; ++level)
    if (std::abs(elos[static_cast<std::size_t>(level)] - elo) < std::abs(elos[static_cast<std::size_t>(best)] - elo))
      best = level;
  return best;
}

int PlayingLevel(int skillLevel, bool limitStrength, int elo, std::string_view variant) {
  return limitStrength ? LevelForElo(elo, variant) : skillLevel;
}
