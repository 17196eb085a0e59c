/*
 * Sums signed piece values over every cell of the 10x8 area, white positive, black negative.
 */
#include "chess/material.h"

std::int32_t WhiteMaterial(const TPosition& pos) {
  std::int32_t sum = 0;
  for (int file = 0; file < MaxFiles; ++file) {
    const char* column = &pos.Board[CellOf(file, 0)];
    for (int rank = 0; rank < MaxRanks; ++rank) sum += SignedMaterialValue(column[rank]);
  }
  return sum;
}
