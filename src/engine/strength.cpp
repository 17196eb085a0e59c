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
// 1018 in chess and 1108 in Chess960 (its games against stockfish at UCI_Elo
// 1350). The 10x8 variants keep the ladder's scale, orvane-random = 0. Level
// 0 plays like orvane-random; where a level measured below 0 it is listed at
// 0, the lowest UCI_Elo, or just above the level under it (on stockfish's
// scale chess levels 0 to 3 stood at -94 to -1 and Chess960 levels 0 and 1 at
// -74 and -39; elsewhere level 0 was within 10 of 0).
constexpr TLevelElos ChessElos = {0, 1, 2, 3, 99, 145, 232, 290, 291, 352, 409,
                                  446, 537, 607, 675, 770, 811, 909, 949, 954, 1018};
constexpr TLevelElos FischerandomElos = {0, 1, 2, 47, 147, 202, 296, 297, 298, 379, 399,
                                         419, 432, 519, 555, 677, 804, 974, 1006, 1058, 1108};
constexpr TLevelElos CapablancaElos = {1, 21, 46, 67, 258, 334, 412, 496, 592, 621, 622,
                                       711, 806, 867, 989, 1001, 1101, 1239, 1297, 1308, 1385};
constexpr TLevelElos CaparandomElos = {0, 48, 94, 126, 261, 379, 494, 543, 611, 658, 686,
                                       703, 794, 795, 878, 1019, 1134, 1135, 1145, 1146, 1177};
constexpr TLevelElos GothicElos = {9, 24, 101, 151, 259, 380, 494, 560, 686, 742, 855,
                                   938, 1036, 1102, 1222, 1324, 1455, 1587, 1596, 1613, 1614};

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
