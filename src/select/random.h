// The random source of a move choice: a 64-bit Mersenne twister behind a
// uniform draw. Its owner (the engine's game state, a test, a tool) seeds it
// and hands it to each choice; it is not shared between threads at once.
#pragma once

#include <cstdint>
#include <random>

class TRandom {
 public:
  explicit TRandom(std::uint64_t seed = 5489u) : Generator(seed) {}

  void Seed(std::uint64_t seed) { Generator.seed(seed); }

  // A uniformly distributed integer in 0..n-1; 0 when n <= 0. Draws from
  // the generator whenever n >= 1, so that a sequence of choices takes the
  // same draws whatever their counts.
  int Draw(int n);

 private:
  std::mt19937_64 Generator;
};

// A seed that differs between processes started at the same moment: the
// system's random device mixed with a nanosecond clock and the process id
// (clock and id alone when the device fails).
std::uint64_t StartUpSeed();
