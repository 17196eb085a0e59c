// Pseudo-legal move generation: piece moves, pawn moves, castling, the board walk.
#pragma once

#include <span>

#include "chess/board.h"
#include "chess/directions.h"
#include "chess/movelist.h"

using TGenOptions = unsigned;
constexpr TGenOptions goCastling = 1;     // add castling after each king's steps
constexpr TGenOptions goPawnAttacks = 2;  // pawns give the cells they attack, no pushes
constexpr TGenOptions goOwnPieces = 4;    // cells held by own pieces are destinations too
constexpr TGenOptions goNoQuietPushes = 8;  // pawns push only where they promote

// Appends moves[count++] = move while count < capacity.
inline void AppendMove(std::span<TMove> moves, int& count, TMove move) {
  if (count < static_cast<int>(moves.size())) moves[count++] = move;
}

// Moves of a knight, bishop, rook or king, or one half of a compound piece
// (options: goOwnPieces).
void GenPieceMoves(std::span<TMove> moves, int& count, const TPosition& pos, Cell from, const TStepSet& steps,
                   TGenOptions options);

// Moves of one pawn; pawnDirs is WhitePawnDirs or BlackPawnDirs (options:
// goPawnAttacks, goOwnPieces, goNoQuietPushes).
void GenPawnMoves(std::span<TMove> moves, int& count, const TPosition& pos, Cell from, std::span<const int, 3> pawnDirs,
                  TGenOptions options);

// Castling moves of the king on kingCell (king onto its own rook), logging refusals.
void GenCastling(std::span<TMove> moves, int& count, const TPosition& pos, Cell kingCell);

// All pseudo-legal moves of the side to move, appended behind count, walking
// the board a1, a2, ... j8.
void GenMoves(std::span<TMove> moves, int& count, const TPosition& pos, TGenOptions options);
// The same into a list, emptied first.
void GenMoves(TMoveList& list, const TPosition& pos, TGenOptions options);

// Whether GenMoves without options produces move: a move of the side to move
// that its piece on the from-cell makes. Looks at that piece only.
bool IsGeneratedMove(const TPosition& pos, TMove move);
