#include "select/exchangecache.h"

#include <atomic>

namespace {

// Set while a search holds the cache; the acquire and release orders hand the
// table's contents from one search to the next, whichever thread runs it.
std::atomic<bool> CacheTaken{false};

TExchangeCache& ProcessCache() {
  static TExchangeCache cache;
  return cache;
}

}  // namespace

TExchangeCacheLease::TExchangeCacheLease() {
  if (CacheTaken.exchange(true, std::memory_order_acquire)) return;
  Taken = true;
  TExchangeCache& cache = ProcessCache();
  if (cache.Usable()) Lent = &cache;
}

TExchangeCacheLease::~TExchangeCacheLease() {
  if (Taken) CacheTaken.store(false, std::memory_order_release);
}
