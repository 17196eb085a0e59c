// Material values of the pieces (a pawn is 100), shared by the search and the
// search node that keeps the material up to date.
#pragma once

#include <array>
#include <cstdint>

#include "chess/board.h"

struct TMaterialTables {
  std::array<int, 256> Either{};  // value of a letter of either colour
  std::array<int, 256> Signed{};  // white positive, black negative
};

constexpr TMaterialTables MakeMaterialTables() {
  TMaterialTables t{};
  const char letters[] = {'P', 'N', 'B', 'R', 'A', 'C', 'Q', 'K'};
  const int values[] = {100, 300, 325, 500, 700, 850, 900, 0};
  for (int i = 0; i < 8; ++i) {
    const auto upper = static_cast<unsigned char>(letters[i]);
    const auto lower = static_cast<unsigned char>(letters[i] - 'A' + 'a');
    t.Either[upper] = t.Either[lower] = values[i];
    t.Signed[upper] = values[i];
    t.Signed[lower] = -values[i];
  }
  return t;
}

constexpr TMaterialTables MaterialTables = MakeMaterialTables();

// Value of a piece letter of either colour; 0 for kings, empty and border cells.
inline int MaterialValue(char c) { return MaterialTables.Either[static_cast<unsigned char>(c)]; }
// The same, negative for black pieces.
inline int SignedMaterialValue(char c) { return MaterialTables.Signed[static_cast<unsigned char>(c)]; }

// Value of a piece kind (1 pawn .. 7 queen; 0 and the king count nothing).
constexpr std::array<int, 9> KindValue{0, 100, 300, 325, 500, 700, 850, 900, 0};

// What promoting to kind adds to the material (0 for no promotion).
constexpr int PromotionGain(int kind) { return kind != 0 ? KindValue[kind] - KindValue[1] : 0; }

// The largest material gain of one capture with promotion: a queen taken by
// a pawn that becomes a queen.
constexpr int MaxCaptureGain = 900 + 800;

// White minus black over files 0..9, ranks 0..7.
std::int32_t WhiteMaterial(const TPosition& pos);
