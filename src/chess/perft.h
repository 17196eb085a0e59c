// Perft: the number of leaves of the legal-move tree, castling included.
#pragma once

#include <cstdint>
#include <vector>

#include "chess/board.h"
#include "chess/movelist.h"

constexpr int PerftMaxDepth = 32;

// One move buffer a ply, made once, so that the count itself allocates nothing.
struct TPerftBuffers {
  std::vector<TMoveList> Plies = std::vector<TMoveList>(PerftMaxDepth + 1);
};

// Leaves below pos at depth 0 .. PerftMaxDepth (1 at depth 0). The last ply
// is counted, not played.
std::uint64_t Perft(const TPosition& pos, int depth, TPerftBuffers& buffers);

struct TDivideLine {
  TMove Move;
  std::uint64_t Nodes;
};

// The legal root moves in generation order, each with the leaves below it at
// depth 1 .. PerftMaxDepth (a root move alone is one leaf at depth 1).
std::vector<TDivideLine> PerftDivide(const TPosition& pos, int depth, TPerftBuffers& buffers);
