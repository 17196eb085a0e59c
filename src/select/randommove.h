// The move choice of orvane-random: a uniformly drawn legal move.
#pragma once

#include <string>

#include "chess/board.h"
#include "select/choicereport.h"
#include "select/searchlimits.h"

// A legal move drawn uniformly (castling as king onto rook). The position
// must have a legal move.
std::string RandomMove(const TPosition& pos);
// The same as a move choice of the thinking thread: it takes no time, so the
// limits play no part.
inline std::string RandomMove(const TPosition& pos, const TSearchLimits&) { return RandomMove(pos); }

// The same as the program's choice: no search (depth 0), the material
// balance as its score, and the moves it played to test them as its nodes.
// Neither the level nor the limits play a part.
std::string RandomChoice(const TPosition& pos, const TChoiceRequest& request, TChoiceReport& report);
