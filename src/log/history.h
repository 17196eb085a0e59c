// The last moves of the last accepted "position" command, as received: the
// KeptMoves last ones (all when there are fewer), which is all the move
// choice reads, so a long game costs no memory here.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

constexpr std::size_t KeptMoves = 4;
extern std::vector<std::string> MoveHistory;
