// What every search of select/ counts in: the score bounds and the material
// balance. Kept apart so that the literal and the fast search share them
// without including each other.
#pragma once

#include <cstdint>

#include "chess/board.h"
#include "chess/material.h"

// Scores are for the side to move, a pawn is 100; the bounds mark moves that
// leave the own king capturable (ScoreMin) and mates (ScoreMax).
constexpr std::int32_t ScoreMin = -2147483647 - 1;
constexpr std::int32_t ScoreMax = 2147483647;

// Material of the 10x8 area for the side to move (a pawn is 100).
inline std::int32_t MaterialBalance(const TPosition& pos) {
  const std::int32_t sum = WhiteMaterial(pos);
  return pos.BlackToMove ? -sum : sum;
}
