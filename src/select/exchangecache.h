// Values of exchange searches already made, keyed by the board, the side to
// move and the exchange cell: the captures on a crowded cell reach the same
// states in many orders. A fixed table: the process has one, made and touched
// at its first use, and lends it to one search at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/platform.h"

enum class TBound : std::uint8_t { None, Exact, Lower, Upper };

struct TExchangeEntry {
  std::uint64_t Key;
  std::int32_t Value;
  TBound Bound;
};

class TExchangeCache {
 public:
  static constexpr std::uint32_t Size = 1u << 17;  // entries, 16 bytes each
  static constexpr std::size_t Bytes = Size * sizeof(TExchangeEntry);

  // Zeroed: zero is no entry. The whole table is written here, once, so the
  // searches find it in memory instead of faulting its pages in one by one.
  TExchangeCache() : Entries(AllocateZeroedTable(Bytes)) {}
  bool Usable() const { return Entries != nullptr; }

  const TExchangeEntry* Find(std::uint64_t key) const {
    const TExchangeEntry& entry = Entries[key & (Size - 1)];
    return entry.Bound != TBound::None && entry.Key == key ? &entry : nullptr;
  }
  void Store(std::uint64_t key, std::int32_t value, TBound bound) { Entries[key & (Size - 1)] = {key, value, bound}; }

 private:
  struct TFree {
    void operator()(TExchangeEntry* p) const { FreeAligned(p); }
  };
  std::unique_ptr<TExchangeEntry[], TFree> Entries;

  // bytes of zeroed memory, aligned to and asked of the system as one large
  // page where it has them (a single fault and a single TLB entry instead of
  // one per 4 KiB page); null when no memory could be had. Freed by free().
  static TExchangeEntry* AllocateZeroedTable(std::size_t bytes);
};

// The process's cache for the time of one search. Values depend on the board
// alone, so it stays valid from one search and one game to the next. Only one
// thread thinks at a time in the programs; should two searches overlap (tests,
// tools), the second one searches without a cache rather than share it.
class TExchangeCacheLease {
 public:
  TExchangeCacheLease();
  ~TExchangeCacheLease();
  TExchangeCacheLease(const TExchangeCacheLease&) = delete;
  TExchangeCacheLease& operator=(const TExchangeCacheLease&) = delete;

  // The lent cache; null when another search holds it or no memory could be had.
  TExchangeCache* Cache() const { return Lent; }

 private:
  bool Taken = false;
  TExchangeCache* Lent = nullptr;
};
