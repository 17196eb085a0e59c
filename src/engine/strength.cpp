#include "engine/strength.h"

#include <array>
#include <cstdlib>

#include "chess/variants.h"

namespace {

using TLevelElos = std::array<int, MaxSkillLevel + 1>;

// Elo of levels 0..20, from the levels ladder (doc/levels.md): each level's
// rating against the ladder's fixed rungs, made to rise (a fit weighted by
// the ratings' errors, at least 1 Elo a level). Chess and Chess960 are
// shifted onto the scale of Debian's stockfish 15.1 with UCI_LimitStrength:
// level 20 there at 940 in chess (its games against stockfish at UCI_Elo 1350,
// directly and through the rungs) and 1143 in Chess960 (directly). The 10x8
// variants keep the ladder's scale, orvane-random = 0. Level 0 plays like
// orvane-random; where it measured below 0 it is listed at 0, the lowest
// UCI_Elo (it was -177 in chess on stockfish's scale, within 35 of 0
// elsewhere).
constexpr TLevelElos ChessElos = {0,   26,  27,  35,  99,  103, 172, 178, 251, 289, 406,
                                  407, 594, 595, 628, 629, 772, 773, 872, 892, 940};
constexpr TLevelElos FischerandomElos = {0,   104, 160, 161, 162, 279, 280, 336, 413,  561, 562,
                                         669, 717, 791, 891, 892, 902, 903, 954, 1114, 1143};
constexpr TLevelElos CapablancaElos = {25, 233, 234, 235, 236, 257, 367, 368, 484, 676, 775,
                                       853, 930, 972, 973, 1099, 1140, 1141, 1198, 1199, 1332};
constexpr TLevelElos CaparandomElos = {0, 325, 326, 336, 337, 338, 524, 525, 526, 654, 811,
                                       812, 813, 831, 832, 838, 862, 909, 910, 982, 1047};
constexpr TLevelElos GothicElos = {0, 241, 301, 512, 513, 566, 656, 657, 821, 929, 1067,
                                   1087, 1284, 1285, 1378, 1379, 1380, 1472, 1600, 1625, 1626};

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
