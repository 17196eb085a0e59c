#include "engine/strength.h"

#include <array>
#include <cstdlib>

#include "chess/variants.h"

namespace {

using TLevelElos = std::array<int, MaxSkillLevel + 1>;

// Elo of levels 0..20, from the levels ladder (doc/levels.md): each level
// fitted on its games against the ladder's fixed rungs and against its
// neighbouring levels together, made to rise (a fit weighted by the ratings'
// errors, at least 1 Elo a level). Chess and Chess960 are shifted onto the
// scale of Debian's stockfish 15.1 with UCI_LimitStrength: level 20 there at
// 1018 in chess and 1035 in Chess960 (its games against stockfish at UCI_Elo
// 1350). The 10x8 variants keep the ladder's scale, orvane-random = 0. Level
// 0 plays like orvane-random; where a level measured below 0 it is listed at
// 0, the lowest UCI_Elo, or just above the level under it (on stockfish's
// scale chess levels 0 and 1 stood at -91 and -25 and Chess960 levels 0 to 2
// at -141 to -20; elsewhere level 0 was within 11 of 0).
constexpr TLevelElos ChessElos = {0, 1, 9, 22, 76, 131, 220, 281, 282, 347, 407,
                                  444, 536, 606, 675, 769, 811, 909, 949, 954, 1018};
constexpr TLevelElos FischerandomElos = {0, 1, 2, 42, 53, 116, 214, 215, 217, 302, 324,
                                         345, 358, 445, 482, 604, 731, 901, 933, 985, 1035};
constexpr TLevelElos CapablancaElos = {3, 113, 177, 193, 194, 276, 358, 448, 548, 583, 584,
                                       682, 782, 848, 977, 994, 1096, 1237, 1297, 1311, 1390};
constexpr TLevelElos CaparandomElos = {0, 32, 143, 208, 225, 334, 446, 492, 557, 599, 622,
                                       623, 667, 668, 710, 819, 971, 992, 1037, 1062, 1126};
constexpr TLevelElos GothicElos = {11, 59, 201, 235, 284, 409, 519, 581, 701, 752, 859,
                                   934, 1021, 1079, 1187, 1279, 1423, 1568, 1588, 1625, 1626};

const TLevelElos& ElosOf(std::string_view variant) {
  const TVariant* known = FindVariant(variant);
  const std::string_view name = known ? known->Name : "chess";
  if (name == "fischerandom") return FischerandomElos;
  if (name == "capablanca") return CapablancaElos;
  if (name == "caparandom") return CaparandomElos;
  if (name == "gothic") return GothicElos;
  return ChessElos;
}

}  // namespace

int LevelElo(int level, std::string_view variant) {
  if (level < MinSkillLevel) level = MinSkillLevel;
  if (level > MaxSkillLevel) level = MaxSkillLevel;
  return ElosOf(variant)[static_cast<std::size_t>(level)];
}

int LevelForElo(int elo, std::string_view variant) {
  const TLevelElos& elos = ElosOf(variant);
  int best = MinSkillLevel;
  for (int level = MinSkillLevel; level <= MaxSkillLevel; ++level)
    if (std::abs(elos[static_cast<std::size_t>(level)] - elo) < std::abs(elos[static_cast<std::size_t>(best)] - elo))
      best = level;
  return best;
}

int PlayingLevel(int skillLevel, bool limitStrength, int elo, std::string_view variant) {
  return limitStrength ? LevelForElo(elo, variant) : skillLevel;
}
