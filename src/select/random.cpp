#include "select/random.h"

#include <chrono>

#include "chess/mix.h"
#include "platform/platform.h"

std::uint64_t StartUpSeed() {
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  std::uint64_t seed = Mix64(static_cast<std::uint64_t>(ticks));
  seed = Mix64(seed ^ static_cast<std::uint64_t>(ProcessId()));
  try {
    std::random_device device;
    const std::uint64_t drawn = (std::uint64_t{device()} << 32) | device();
    seed = Mix64(seed ^ drawn);
  } catch (...) {
    // No random device: processes still differ by clock and id.
  }
  return seed;
}

int TRandom::Draw(int n) {
  if (n <= 0) return 0;
  const std::uint64_t range = static_cast<std::uint64_t>(n);
  // Reject the low values that would make the remainder uneven: every
  // result then has exactly the same number of generator outputs behind it.
  const std::uint64_t threshold = (0 - range) % range;
  std::uint64_t x;
  do {
    x = Generator();
  } while (x < threshold);
  return static_cast<int>(x % range);
}
