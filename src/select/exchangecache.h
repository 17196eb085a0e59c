// Values of exchange searches already made, keyed by the board, the side to
// move and the exchange cell: the captures on a crowded cell reach the same
// states in many orders. A fixed table: the process has one, made and touched
// at its first use, and lends it to one search at a time.
#pragma once

#include <cstddef>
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
  static constexpr std::size_t PageBytes = 4096;   // the smallest page size of the targets

  // calloc: zero is no entry. Every page is written here, once (through a
  // volatile byte, so that no compiler drops the stores on zeroed memory):
  // the searches then find the whole table in memory instead of faulting
  // its pages in one by one.
  TExchangeCache() : Entries(static_cast<TExchangeEntry*>(std::calloc(Size, sizeof(TExchangeEntry)))) {
    if (!Entries) return;
    volatile unsigned char* bytes = reinterpret_cast<unsigned char*>(Entries.get());
    for (std::size_t i = 0; i < Size * sizeof(TExchangeEntry); i += PageBytes) bytes[i] = 0;
  }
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
