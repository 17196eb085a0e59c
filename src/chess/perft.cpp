/*
 * Counts the leaves of the legal-move tree by depth-first recursion, each level generating its
 * moves into its own buffer from TPerftBuffers, so the count allocates nothing. Perft clamps the
 * depth and hands the whole tree to CountBelow. PerftDivide handles the root level itself and
 * counts each root move's subtree using the buffers from index 1 on.
 */
#include "chess/perft.h"

#include <algorithm>

#include "chess/legal.h"
#include "chess/makemove.h"

namespace {

std::uint64_t CountBelow(const TPosition& pos, int depth, TMoveList* plies) {
  TMoveList& moves = plies[0];
  GenLegalMoves(moves, pos, true);
  // The last level is counted from the generated list without playing its moves. Because of this,
  // depth must be at least 1 here. Perft's depth-0 case and PerftDivide's depth test keep it so.
  if (depth == 1) return static_cast<std::uint64_t>(moves.Count);
  std::uint64_t nodes = 0;
  for (const TMove move : moves) {
    TPosition next = pos;
    MakeMove(next, move);
    nodes += CountBelow(next, depth - 1, plies + 1);
  }
  return nodes;
}

}  // namespace

std::uint64_t Perft(const TPosition& pos, int depth, TPerftBuffers& buffers) {
  if (depth <= 0) return 1;
  // With the depth clamped to PerftMaxDepth, the recursion uses at most PerftMaxDepth of the
  // PerftMaxDepth + 1 buffers.
  return CountBelow(pos, std::min(depth, PerftMaxDepth), buffers.Plies.data());
}

std::vector<TDivideLine> PerftDivide(const TPosition& pos, int depth, TPerftBuffers& buffers) {
  std::vector<TDivideLine> lines;
  TMoveList& root = buffers.Plies[0];
  GenLegalMoves(root, pos, true);
  for (const TMove move : root) {
    std::uint64_t below = 1;
    if (depth > 1) {
      TPosition next = pos;
      MakeMove(next, move);
      below = CountBelow(next, std::min(depth, PerftMaxDepth) - 1, buffers.Plies.data() + 1);
    }
    lines.push_back({move, below});
  }
  return lines;
}
