#include "engine/strength.h"

#include <array>
#include <cstdlib>

#include "chess/variants.h"

namespace {

using TLevelElos = std::array<int, MaxSkillLevel + 1>;

// Elo of levels 0..20. Provisional until the levels ladder is run: evenly
// spaced between orvane-random and orvane on the ladder, chess and Chess960
// shifted by the stockfish anchor.
constexpr TLevelElos ChessElos = {0,   56,  112, 168, 224, 280, 336, 392,  448,  504, 560,
                                  616, 672, 728, 784, 840, 896, 952, 1008, 1064, 1100};
constexpr TLevelElos FischerandomElos = ChessElos;
constexpr TLevelElos CapablancaElos = {0,   68,  136, 204, 272,  340,  408,  476,  544,  612, 680,
                                       748, 816, 884, 952, 1020, 1088, 1156, 1224, 1292, 1360};
constexpr TLevelElos CaparandomElos = {0,   57,  114, 171, 228, 285, 342, 399,  456,  513, 570,
                                       627, 684, 741, 798, 855, 912, 969, 1026, 1083, 1138};
constexpr TLevelElos GothicElos = {0,   84,   168,  252,  336,  420,  504,  588,  672,  756, 840,
                                   924, 1008, 1092, 1176, 1260, 1344, 1428, 1512, 1596, 1675};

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
