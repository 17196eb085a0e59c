// The one process-wide pseudo-random generator.
#pragma once

#include <cstdint>

// Seeds the generator (start-up uses the clock in seconds; tests fix a seed).
void SeedRandom(std::uint64_t seed);

// A uniformly distributed integer in 0..n-1; 0 when n <= 0.
int Random(int n);
