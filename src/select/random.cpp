// The one process-wide pseudo-random generator (a 64-bit Mersenne twister).
// Only the thinking thread draws in the programs, but tests draw from the main
// thread too, so every access holds a mutex.
#include "select/random.h"

#include <mutex>
#include <random>

namespace {

std::mutex RandomMutex;
std::mt19937_64 Generator{5489u};  // guarded by RandomMutex

}  // namespace

void SeedRandom(std::uint64_t seed) {
  std::lock_guard lock(RandomMutex);
  Generator.seed(seed);
}

int Random(int n) {
  if (n <= 0) return 0;
  const std::uint64_t range = static_cast<std::uint64_t>(n);
  // Reject the low values that would make the remainder uneven: every
  // result then has exactly the same number of generator outputs behind it.
  const std::uint64_t threshold = (0 - range) % range;
  std::lock_guard lock(RandomMutex);
  std::uint64_t x;
  do {
    x = Generator();
  } while (x < threshold);
  return static_cast<int>(x % range);
}
