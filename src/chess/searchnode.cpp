/*
 * Keeps a search node's material, board hash and king cells in step with its board as moves are
 * played. The hash XORs one key per cell and piece, taken from a table built at compile time.
 * PlayWithTakeBack updates material, hash and kings from only the cells the move touches, saves
 * everything it changes in a TTakeBack, and only then calls MakeMove. TakeBack restores a node
 * from such a record. PlayOnNode recounts hash and kings for castling and otherwise takes the same
 * incremental path.
 */
#include "chess/searchnode.h"

#include "chess/kings.h"
#include "chess/makemove.h"
#include "chess/mix.h"
#include "chess/material.h"
#include "chess/movetype.h"
#include "chess/side.h"

namespace {

// Slot of a piece letter: its kind for white, kind + 8 for black, 0 otherwise.
constexpr int PieceSlot(char c) {
  // This gives slots 1 to 16, with slot 0 for an empty or border cell. The table keeps slot 0 at
  // zero, so such cells add nothing to a hash.
  const int kind = PieceKind(c);
  if (kind == Kind::None) return 0;
  return IsBlackPiece(c) ? kind + 8 : kind;
}

using TKeyTable = std::array<std::array<std::uint64_t, 17>, BoardCells>;

constexpr TKeyTable MakeKeys() {
  TKeyTable keys{};
  // Each cell and slot pair takes Mix64 of the next seed value. Slot 0 is skipped and keeps the
  // zero from value-initialisation.
  std::uint64_t seed = 0x6F7276616E65ull;
  for (int cell = 0; cell < BoardCells; ++cell)
    for (int slot = 1; slot < 17; ++slot) keys[cell][slot] = Mix64(seed++);
  return keys;
}

constexpr TKeyTable Keys = MakeKeys();

void FindNodeKings(TSearchNode& node) {
  const TKings white = FindKings(node.Pos, false);
  const TKings black = FindKings(node.Pos, true);
  // King takes each colour's Last cell as FindKings reports it. SimpleKings records whether both
  // colours have at most one king, which is what lets PlayWithTakeBack follow the kings move by
  // move.
  node.King = {white.Last, black.Last};
  node.SimpleKings = white.Count <= 1 && black.Count <= 1;
}

void ForgetKingOn(TSearchNode& node, Cell cell) {
  // A king captured on this cell is marked -1.
  for (Cell& king : node.King)
    if (king == cell) king = -1;
}

}  // namespace

std::uint64_t CellPieceKey(Cell cell, char piece) { return Keys[cell][PieceSlot(piece)]; }

std::uint64_t BoardHash(const TPosition& pos) {
  std::uint64_t hash = 0;
  for (int file = 0; file < MaxFiles; ++file)
    for (int rank = 0; rank < MaxRanks; ++rank) hash ^= CellPieceKey(CellOf(file, rank), pos.Board[CellOf(file, rank)]);
  return hash;
}

TSearchNode MakeSearchNode(const TPosition& pos) {
  TSearchNode node;
  node.Pos = pos;
  node.Material = WhiteMaterial(pos);
  node.Hash = BoardHash(pos);
  FindNodeKings(node);
  return node;
}

void PlayOnNode(TSearchNode& node, TMove move) {
  // Material is not recomputed here because castling captures nothing.
  if (IsCastlingMove(node.Pos, move)) {
    // Castling moves two pieces to cells that depend on the board width:
    // rare enough (root moves only) to recount.
    MakeMove(node.Pos, move);
    node.Hash = BoardHash(node.Pos);
    FindNodeKings(node);
    return;
  }
  // The record is thrown away: moves played through PlayOnNode are not taken back.
  TTakeBack unused;
  PlayWithTakeBack(node, move, unused);
}

void PlayWithTakeBack(TSearchNode& node, TMove move, TTakeBack& takeBack) {
  TPosition& pos = node.Pos;
  const Cell from = MoveFrom(move);
  const Cell to = MoveTo(move);
  const char piece = pos.Board[from];
  const char target = pos.Board[to];
  takeBack.From = from;
  takeBack.To = to;
  takeBack.FromPiece = piece;
  takeBack.ToPiece = target;
  takeBack.EnPassantCell = -1;
  if (IsEnPassantCapture(pos, move)) {
    // The captured pawn stands on the target's file and the mover's own rank. For example, a pawn
    // e5 taking d6 removes the pawn from d5.
    takeBack.EnPassantCell = CellOf(FileOf(to), RankOf(from));
    takeBack.EnPassantPiece = pos.Board[takeBack.EnPassantCell];
  }
  takeBack.BlackToMove = pos.BlackToMove;
  takeBack.CastlingFiles = pos.CastlingFiles;
  takeBack.EnPassant = pos.EnPassant;
  takeBack.HalfMoveClock = pos.HalfMoveClock;
  takeBack.FullMoveNumber = pos.FullMoveNumber;
  takeBack.Material = node.Material;
  takeBack.King = node.King;
  takeBack.Hash = node.Hash;

  const int kind = MoveKind(move);
  // A promotion replaces the pawn with the promoted piece. The material change is new piece minus
  // moved piece minus captured piece, using signed values (white minus black). Taking a black
  // piece, whose value is below zero, therefore raises the total.
  const char placed = kind != Kind::None ? PromotedPiece(kind, pos.BlackToMove) : piece;
  node.Material += SignedMaterialValue(placed) - SignedMaterialValue(piece) - SignedMaterialValue(target);
  // The mover's key is removed from its old cell, and the target's key is swapped for the placed
  // piece's key on the new cell. Empty cells have key zero, so a quiet move only removes and adds
  // the mover.
  node.Hash ^= CellPieceKey(from, piece) ^ CellPieceKey(to, target) ^ CellPieceKey(to, placed);
  // Any king captured on the target is forgotten before the mover's own king cell is set below, so
  // a king that captures ends up with its new cell.
  if (node.SimpleKings) ForgetKingOn(node, to);
  if (takeBack.EnPassantCell >= 0) {
    // MakeMove removes only an enemy pawn beside the mover.
    const char beside = takeBack.EnPassantPiece;
    // This mirrors MakeMove, which removes the beside cell only when it holds an opposite-coloured
    // pawn. Otherwise material and hash are left alone.
    if (beside == (piece == 'P' ? 'p' : 'P')) {
      node.Material -= SignedMaterialValue(beside);
      node.Hash ^= CellPieceKey(takeBack.EnPassantCell, beside);
    }
  }
  if (node.SimpleKings) {
    if (piece == 'K') node.King[0] = to;
    if (piece == 'k') node.King[1] = to;
  }
  // MakeMove comes last because every step above reads the board as it was before the move.
  MakeMove(pos, move);
}

void TakeBack(TSearchNode& node, const TTakeBack& takeBack) {
  TPosition& pos = node.Pos;
  // Only the from, to and en-passant cells are restored. This undoes exactly what a non-castling
  // move changes, which is why castling goes through PlayOnNode instead.
  if (takeBack.EnPassantCell >= 0) pos.Board[takeBack.EnPassantCell] = takeBack.EnPassantPiece;
  pos.Board[takeBack.To] = takeBack.ToPiece;
  pos.Board[takeBack.From] = takeBack.FromPiece;
  pos.BlackToMove = takeBack.BlackToMove;
  pos.CastlingFiles = takeBack.CastlingFiles;
  pos.EnPassant = takeBack.EnPassant;
  pos.HalfMoveClock = takeBack.HalfMoveClock;
  pos.FullMoveNumber = takeBack.FullMoveNumber;
  node.Material = takeBack.Material;
  node.King = takeBack.King;
  node.Hash = takeBack.Hash;
}
