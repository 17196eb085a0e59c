// Values of exchange searches already made, keyed by the board, the side to
// move and the exchange cell: the captures on a crowded cell reach the same
// states in many orders. A fixed table, allocated once per thread.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

enum class TBound : std::uint8_t { None, Exact, Lower, Upper };

struct TExchangeEntry {
  std::uint64_t Key;
  std::int32_t Value;
  TBound Bound;
};

class TExchangeCache {
 public:
  static constexpr std::uint32_t Size = 1u << 17;  // entries, 16 bytes each

  // calloc: the pages are zero (no entry) until first written.
  TExchangeCache() : Entries(static_cast<TExchangeEntry*>(std::calloc(Size, sizeof(TExchangeEntry)))) {}
  bool Usable() const { return Entries != nullptr; }

  const TExchangeEntry* Find(std::uint64_t key) const {
    const TExchangeEntry& entry = Entries[key & (Size - 1)];
    return entry.Bound != TBound::None && entry.Key == key ? &entry : nullptr;
  }
  void Store(std::uint64_t key, std::int32_t value, TBound bound) { Entries[key & (Size - 1)] = {key, value, bound}; }

 private:
  struct TFree {
    void operator()(TExchangeEntry* p) const { std::free(p); }
  };
  std::unique_ptr<TExchangeEntry[], TFree> Entries;
};

// The calling thread's cache, made on first use; null when no memory could be
// had. Values depend on the board alone, so it stays valid from one search to
// the next.
TExchangeCache* ThreadExchangeCache();
