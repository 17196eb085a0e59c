// A position with what the search keeps up to date as it plays moves: the
// material, the king cells and a hash of the board. Moves are played in place
// and taken back from a small record, which is cheaper than copying the node.
#pragma once

#include <array>
#include <cstdint>

#include "chess/board.h"

// When each side has at most one king, King holds their cells (white, black;
// -1 once captured). Kings are never created, so a side that starts with at
// most one king keeps at most one. Hash covers the cells only (not the side to
// move, castling or en passant).
struct TSearchNode {
  TPosition Pos;
  std::int32_t Material;  // white minus black
  std::array<Cell, 2> King;
  bool SimpleKings;
  std::uint64_t Hash;
};

// What PlayWithTakeBack changed, to put the node back as it was.
struct TTakeBack {
  Cell From, To, EnPassantCell;  // EnPassantCell -1 unless the move takes en passant
  char FromPiece, ToPiece, EnPassantPiece;
  bool BlackToMove;
  TCastlingFiles CastlingFiles;
  std::array<char, EnPassantTextSize> EnPassant;
  std::int32_t HalfMoveClock, FullMoveNumber;
  std::int32_t Material;
  std::array<Cell, 2> King;
  std::uint64_t Hash;
};

TSearchNode MakeSearchNode(const TPosition& pos);

// MakeMove on the node, castling included, keeping its fields up to date.
void PlayOnNode(TSearchNode& node, TMove move);

// The same for a move that is not castling, recording how to take it back.
void PlayWithTakeBack(TSearchNode& node, TMove move, TTakeBack& takeBack);
void TakeBack(TSearchNode& node, const TTakeBack& takeBack);

// Material for the side to move.
inline std::int32_t MoverMaterial(const TSearchNode& node) {
  return node.Pos.BlackToMove ? -node.Material : node.Material;
}

// Hash key of a piece letter on a cell (0 for an empty cell).
std::uint64_t CellPieceKey(Cell cell, char piece);
// Hash of the cells of a position, as TSearchNode keeps it.
std::uint64_t BoardHash(const TPosition& pos);
