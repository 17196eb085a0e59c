// The one process-wide pseudo-random generator (a 64-bit Mersenne twister).
// Only the thinking thread draws in the programs, but tests draw from the main
// thread too, so every access holds a mutex.
#include "select/random.h"

#include <chrono>
#include <mutex>
#include <random>

#include "platform/platform.h"

namespace {

std::mutex RandomMutex;
std::mt19937_64 Generator{5489u};  // guarded by RandomMutex

// Spreads every input bit over the whole word, so that seeds of nearby
// clock readings or process ids end far apart.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15u;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9u;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebu;
  return x ^ (x >> 31);
}

}  // namespace

std::uint64_t StartUpSeed() {
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  std::uint64_t seed = Mix(static_cast<std::uint64_t>(ticks));
  seed = Mix(seed ^ static_cast<std::uint64_t>(ProcessId()));
  try {
    std::random_device device;
    const std::uint64_t drawn = (std::uint64_t{device()} << 32) | device();
    seed = Mix(seed ^ drawn);
  } catch (...) {
    // No random device: processes still differ by clock and id.
  }
  return seed;
}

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
