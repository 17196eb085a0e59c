#include "select/boardview.h"

#include <bit>
#include <cassert>
#include <cstring>

#include "chess/attack.h"
#include "chess/side.h"

namespace {

// Bit 7 of every byte of word that equals the byte of repeated (a byte
// repeated eight times), nothing else; no carry runs between bytes.
constexpr std::uint64_t EqualBytes(std::uint64_t word, std::uint64_t repeated) {
  constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
  const std::uint64_t x = word ^ repeated;
  return ~(((x & low7) + low7) | x | low7);
}
constexpr std::uint64_t EveryByte = 0x0101010101010101ull;
static_assert(EqualBytes(0x2E41232E00FF2E2Eull, EveryByte * '.') == 0x8000008000008080ull);

// The index in memory order of the byte whose bit 7 is the lowest set bit of
// flags (a word loaded with memcpy).
int FirstFlaggedByte(std::uint64_t flags) {
  const int bit = std::countr_zero(flags) / 8;
  return std::endian::native == std::endian::little ? bit : 7 - bit;
}

// For every offset between two cells (shifted by BoardCells), the bit of
// the knight jump it is (by its index in KnightDirs), 0 if none.
constexpr auto KnightJumpBits = [] {
  std::array<std::uint8_t, 2 * BoardCells + 1> table{};
  for (size_t i = 0; i < KnightDirs.size(); ++i) table[BoardCells + KnightDirs[i]] = static_cast<std::uint8_t>(1 << i);
  return table;
}();

}  // namespace

bool BorderAroundArea(const char* board) {
  static constexpr char Border[] = "################################################";
  static_assert(sizeof Border > CellOf(0, 0) && sizeof Border > BoardCells - CellOf(MaxFiles - 1, MaxRanks));
  auto border = [&](Cell first, Cell end) { return std::memcmp(board + first, Border, end - first) == 0; };
  bool all = border(0, CellOf(0, 0)) && border(CellOf(MaxFiles - 1, MaxRanks), BoardCells);
  for (int file = 0; file + 1 < MaxFiles; ++file) all = all && border(CellOf(file, MaxRanks), CellOf(file + 1, 0));
  return all;
}

void GatherPieces(const TPosition& pos, TPieceCells& cells, TCellView& view) {
  static_assert(CellOf(0, 1) - CellOf(0, 0) == 1 && MaxRanks == sizeof(std::uint64_t) && ViewOpen == 0x80 >> 3);
  const int side = pos.BlackToMove ? 1 : 0;
  const auto& roles = LetterRoles[side];
  const auto& views = LetterViews[side];
  const char* board = pos.Board.data();
  // Only the 10x8 area is walked: letters anywhere else would be missed.
  assert(BorderAroundArea(board));
  view.fill(0);
  int pawns = 0, movers = 0, enemies = 0;
  for (int file = 0; file < MaxFiles; ++file) {
    const Cell first = CellOf(file, 0);
    std::uint64_t word;
    std::memcpy(&word, board + first, sizeof word);
    const std::uint64_t empty = EqualBytes(word, EveryByte * EmptyCell);
    const std::uint64_t open = empty >> 3;  // bit 7 to bit 4, ViewOpen
    std::memcpy(view.data() + first, &open, sizeof open);
    std::uint64_t occupied = ~(empty | EqualBytes(word, EveryByte * BorderCell)) & (EveryByte << 7);
    for (; occupied != 0; occupied &= occupied - 1) {
      const Cell c = first + FirstFlaggedByte(occupied);
      const auto letter = static_cast<unsigned char>(board[c]);
      view[c] = views[letter];
      const std::uint8_t role = roles[letter];
      cells.Pawns[pawns] = c;
      pawns += role & RoleOwnPawn;
      cells.Movers[movers] = c;
      movers += (role & RoleOwnMover) >> 1;
      cells.Enemies[enemies] = c;
      enemies += (role & RoleEnemy) >> 2;
    }
  }
  cells.PawnCount = pawns;
  cells.MoverCount = movers;
  cells.EnemyCount = enemies;
}

void MarkOpponentAttacks(const TPosition& pos, const TPieceCells& cells, TCellView& view) {
  for (int i = 0; i < cells.EnemyCount; ++i)
    ForEachAttackedCell(pos.Board.data(), cells.Enemies[i], [&](Cell t) { view[t] |= ViewAttacked; });
}

std::int32_t PieceActivity(const char* board, Cell c, const TCellView& view) {
  return PieceActivity(board, c, view, [](Cell) {});
}

std::int32_t ActivitySum(const TPosition& pos, const TPieceCells& cells, const TCellView& view) {
  std::int32_t sum = 0;
  for (int i = 0; i < cells.MoverCount; ++i) sum += PieceActivity(pos.Board.data(), cells.Movers[i], view);
  return sum;
}

bool OpponentKingAttacked(const TPosition& pos, const TPieceCells& cells) {
  const bool black = pos.BlackToMove;
  const char king = black ? 'K' : 'k';
  for (int i = 0; i < cells.EnemyCount; ++i) {
    const Cell c = cells.Enemies[i];
    if (pos.Board[c] == king && IsCellAttacked(pos, c, black)) return true;
  }
  return false;
}

std::int32_t PawnSum(const TPosition& pos, const TPieceCells& cells) {
  const bool black = pos.BlackToMove;
  const char pawn = black ? 'p' : 'P';
  const char king = black ? 'k' : 'K';
  const char knight = black ? 'N' : 'n';
  const auto& dirs = PawnDirs(black);
  const int cap1 = dirs[1];
  const int cap2 = dirs[2];
  const auto& b = pos.Board;
  auto enemyPiece = [&](char c) { return IsEnemyPiece(c, black) && PieceKind(c) != Kind::Pawn; };
  std::array<Cell, MaxFiles * MaxRanks> knights;
  int knightCount = 0;
  for (int i = 0; i < cells.EnemyCount; ++i) {
    knights[knightCount] = cells.Enemies[i];
    knightCount += b[cells.Enemies[i]] == knight;
  }
  std::int32_t sum = 0;
  for (int i = 0; i < cells.PawnCount; ++i) {
    const Cell c = cells.Pawns[i];
    const bool oddCell = (FileOf(c) + RankOf(c)) % 2 == 0;
    if (black ? !oddCell : oddCell) ++sum;
    if (b[c - cap1] == king || b[c - cap2] == king) ++sum;
    if (b[c - cap1] == pawn || b[c - cap2] == pawn) {
      ++sum;
      if (enemyPiece(b[c + cap1]) || enemyPiece(b[c + cap2])) ++sum;
    }
    // One for each jump that lands a knight on either cell the pawn takes on;
    // every knight stands in the area, so the list holds them all.
    std::uint8_t jumps = 0;
    for (int j = 0; j < knightCount; ++j)
      jumps |= KnightJumpBits[BoardCells + knights[j] - c - cap1] | KnightJumpBits[BoardCells + knights[j] - c - cap2];
    sum += std::popcount(jumps);
  }
  return sum;
}
