// Constant step tables shared by generation, attack tests and evaluation.
#pragma once

#include <array>

// Order matters: it is the order in which moves are produced.
constexpr std::array<int, 4> RookDirs{-15, 1, 15, -1};
constexpr std::array<int, 4> BishopDirs{-16, -14, 16, 14};
constexpr std::array<int, 8> KnightDirs{-17, -31, -29, -13, 17, 31, 29, 13};
// Entry 0 is the push, entries 1 and 2 the captures.
constexpr std::array<int, 3> WhitePawnDirs{1, -14, 16};
constexpr std::array<int, 3> BlackPawnDirs{-1, 14, -16};

// Queen, rook, bishop, knight; archbishop and chancellor on ten files only.
constexpr std::array<int, 6> PromotionKinds{7, 4, 3, 2, 5, 6};

// Castling destinations by board width (index 0: 8 files, 1: 10 files).
constexpr std::array<int, 2> KingSideKingFile{6, 8};
constexpr std::array<int, 2> KingSideRookFile{5, 7};
constexpr int QueenSideKingFile = 2;
constexpr int QueenSideRookFile = 3;
