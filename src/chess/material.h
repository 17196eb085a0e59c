// Material values of the pieces (a pawn is 100), shared by the search and the
// search node that keeps the material up to date.
#pragma once

#include <array>
#include <cstdint>

#include "chess/board.h"

// Value of a piece kind, indexed by kind (a pawn is 100; no kind and the
// king count nothing).
constexpr std::array<int, 9> KindValue{0, 100, 300, 325, 500, 700, 850, 900, 0};

struct TMaterialTables {
  std::array<int, 256> Either{};  // value of a letter of either colour
  std::array<int, 256> Signed{};  // white positive, black negative
};

constexpr TMaterialTables MakeMaterialTables() {
  TMaterialTables t{};
  for (int kind = Kind::Pawn; kind <= Kind::King; ++kind) {
    const auto lower = static_cast<unsigned char>(KindLetters[kind]);
    const auto upper = static_cast<unsigned char>(KindLetters[kind] - 'a' + 'A');
    t.Either[upper] = t.Either[lower] = KindValue[kind];
    t.Signed[upper] = KindValue[kind];
    t.Signed[lower] = -KindValue[kind];
  }
  return t;
}

constexpr TMaterialTables MaterialTables = MakeMaterialTables();

// Value of a piece letter of either colour; 0 for kings, empty and border cells.
inline int MaterialValue(char c) { return MaterialTables.Either[static_cast<unsigned char>(c)]; }
// The same, negative for black pieces.
inline int SignedMaterialValue(char c) { return MaterialTables.Signed[static_cast<unsigned char>(c)]; }

// What promoting to kind adds to the material (0 for no promotion).
constexpr int PromotionGain(int kind) { return kind != Kind::None ? KindValue[kind] - KindValue[Kind::Pawn] : 0; }

// The largest material gain of one capture with promotion: a queen taken by
// a pawn that becomes a queen.
constexpr int MaxCaptureGain = KindValue[Kind::Queen] + PromotionGain(Kind::Queen);

// White minus black over files 0..9, ranks 0..7.
std::int32_t WhiteMaterial(const TPosition& pos);
