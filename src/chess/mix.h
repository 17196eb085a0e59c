// The one 64-bit mixer (the splitmix64 step): spreads every input bit over
// the whole word, so that nearby inputs (cells, seeds, clock readings) end
// far apart. Used for the board hash keys, the exchange cache keys and seeds.
#pragma once

#include <cstdint>

constexpr std::uint64_t GoldenGamma = 0x9E3779B97F4A7C15ull;

constexpr std::uint64_t Mix64(std::uint64_t x) {
  x += GoldenGamma;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}
