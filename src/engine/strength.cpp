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
// 940 in chess (its games against stockfish at UCI_Elo 1350, directly and
// through the rungs) and 1108 in Chess960 (directly). The 10x8 variants keep
// the ladder's scale, orvane-random = 0. Level 0 plays like orvane-random;
// where a level measured below 0 it is listed at 0, the lowest UCI_Elo, or
// just above the level under it (chess level 0 was -191 on stockfish's scale,
// level 1 -10; elsewhere level 0 was within 50 of 0).
constexpr TLevelElos ChessElos = {0, 1, 9, 22, 39, 99, 141, 194, 252, 333, 415,
                                  487, 577, 638, 668, 689, 762, 832, 880, 904, 940};
constexpr TLevelElos FischerandomElos = {0, 117, 131, 173, 214, 255, 261, 349, 444, 512, 562,
                                         693, 784, 822, 892, 900, 944, 980, 1018, 1064, 1108};
constexpr TLevelElos CapablancaElos = {2, 214, 215, 216, 276, 277, 381, 459, 528, 665, 756,
                                       853, 923, 1011, 1081, 1116, 1184, 1185, 1223, 1251, 1327};
constexpr TLevelElos CaparandomElos = {0, 217, 245, 279, 306, 356, 468, 562, 600, 700, 813,
                                       836, 840, 850, 856, 857, 890, 967, 1017, 1018, 1043};
constexpr TLevelElos GothicElos = {0, 263, 299, 386, 465, 566, 668, 724, 849, 969, 1062,
                                   1165, 1231, 1292, 1367, 1395, 1432, 1494, 1564, 1604, 1625};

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
