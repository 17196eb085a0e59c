#include "chess/perft.h"

#include <algorithm>

#include "chess/legal.h"
#include "chess/makemove.h"

namespace {

std::uint64_t CountBelow(const TPosition& pos, int depth, std::array<TMove, MaxMoves>* plies) {
  auto& moves = plies[0];
  const int count = GenLegalMoves(moves, pos, true);
  if (depth == 1) return static_cast<std::uint64_t>(count);
  std::uint64_t nodes = 0;
  for (int i = 0; i < count; i++) {
    TPosition next = pos;
    MakeMove(next, moves[i]);
    nodes += CountBelow(next, depth - 1, plies + 1);
  }
  return nodes;
}

}  // namespace

std::uint64_t Perft(const TPosition& pos, int depth, TPerftBuffers& buffers) {
  if (depth <= 0) return 1;
  return CountBelow(pos, std::min(depth, PerftMaxDepth), buffers.Plies.data());
}

std::vector<TDivideLine> PerftDivide(const TPosition& pos, int depth, TPerftBuffers& buffers) {
  std::vector<TDivideLine> lines;
  auto& root = buffers.Plies[0];
  const int count = GenLegalMoves(root, pos, true);
  for (int i = 0; i < count; i++) {
    std::uint64_t below = 1;
    if (depth > 1) {
      TPosition next = pos;
      MakeMove(next, root[i]);
      below = CountBelow(next, std::min(depth, PerftMaxDepth) - 1, buffers.Plies.data() + 1);
    }
    lines.push_back({root[i], below});
  }
  return lines;
}
