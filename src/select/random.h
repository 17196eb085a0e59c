// The one process-wide pseudo-random generator.
#pragma once

#include <cstdint>

// Seeds the generator (start-up uses StartUpSeed; tests fix a seed).
void SeedRandom(std::uint64_t seed);

// A seed that differs between processes started at the same moment: the
// system's random device mixed with a nanosecond clock and the process id
// (clock and id alone when the device fails).
std::uint64_t StartUpSeed();

// A uniformly distributed integer in 0..n-1; 0 when n <= 0.
int Random(int n);
