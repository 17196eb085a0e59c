// The position of a six-field FEN, the fixture of most tables of cases.
#pragma once

#include <string_view>

#include "chess/fen.h"

inline TPosition Fen(std::string_view fen) { return PositionFromFEN(fen); }
