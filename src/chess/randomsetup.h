// The start positions of the random variants, drawn from a seed: the back
// ranks of Chess960 (8 files) and Capablanca random (10 files).
#pragma once

#include <cstdint>
#include <string>

// White's back rank for a board of files (8 or 10) files, upper case: the
// bishops on squares of opposite colours, the king between the two rooks, on
// ten files an archbishop and a chancellor as well. The same seed always gives
// the same rank; every legal rank has a chance.
std::string RandomBackRank(int files, std::uint64_t seed);

// The start FEN of backRank: black mirrors white, pawns in front, castling
// written as the rook files, king side first (as in "JAja").
std::string RandomSetupFEN(const std::string& backRank);
