#include "select/exchangecache.h"

#include <atomic>
#include <cstring>

#include "platform/platform.h"

namespace {

// Set while a search holds the cache; the acquire and release orders hand the
// table's contents from one search to the next, whichever thread runs it.
std::atomic<bool> CacheTaken{false};

TExchangeCache& ProcessCache() {
  static TExchangeCache cache;
  return cache;
}

}  // namespace

TExchangeEntry* TExchangeCache::AllocateZeroedTable(std::size_t bytes) {
  // The size of a large page on the usual targets; the table is a multiple of it.
  constexpr std::size_t LargePage = std::size_t{2} << 20;
  static_assert(Bytes % LargePage == 0);
  void* memory = AllocateAligned(LargePage, bytes);
  if (!memory) return nullptr;
  std::memset(memory, 0, bytes);
  return static_cast<TExchangeEntry*>(memory);
}

TExchangeCacheLease::TExchangeCacheLease() {
  if (CacheTaken.exchange(true, std::memory_order_acquire)) return;
  Taken = true;
  TExchangeCache& cache = ProcessCache();
  if (cache.Usable()) Lent = &cache;
}

TExchangeCacheLease::~TExchangeCacheLease() {
  if (Taken) CacheTaken.store(false, std::memory_order_release);
}
