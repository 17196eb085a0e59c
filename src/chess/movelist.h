// The one move-list convention: a fixed-capacity list of moves (or of moves
// with what the search keeps beside them) and its count, filled in place, so
// that filling one allocates nothing.
#pragma once

#include <array>
#include <span>

#include "chess/board.h"

// Capacity of every move list. No placement can produce more pseudo-legal
// moves (80 pieces of at most 30 moves each, a queen's on 10x8), so a list
// is always complete; the append rule still refuses to write past the end.
constexpr int MaxMoves = 2560;

// Items[0 .. Count) are the list; the rest of the buffer is left as it is.
template <class T, int TCapacity>
struct TFixedList {
  static constexpr int Capacity = TCapacity;
  std::array<T, TCapacity> Items;
  int Count = 0;

  // Appends while there is room (the append rule); drops the item otherwise.
  void Add(const T& item) {
    if (Count < Capacity) Items[Count++] = item;
  }
  void Clear() { Count = 0; }
  bool Empty() const { return Count == 0; }
  int Size() const { return Count; }
  const T& operator[](int i) const { return Items[i]; }
  T& operator[](int i) { return Items[i]; }
  const T* begin() const { return Items.data(); }
  const T* end() const { return Items.data() + Count; }
  T* begin() { return Items.data(); }
  T* end() { return Items.data() + Count; }
  std::span<const T> View() const { return {Items.data(), static_cast<std::size_t>(Count)}; }
  std::span<T> View() { return {Items.data(), static_cast<std::size_t>(Count)}; }
  // Keeps the items for which keep(item) is true, in their order.
  template <class TKeep>
  void KeepIf(TKeep&& keep) {
    int kept = 0;
    for (int i = 0; i < Count; ++i)
      if (keep(Items[i])) Items[kept++] = Items[i];
    Count = kept;
  }
};

using TMoveList = TFixedList<TMove, MaxMoves>;
