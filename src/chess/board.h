// The position record, its cells and squares, and packed moves.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

using Cell = int;

// A move packed into 32 bits:
//   bits 31..24  from cell
//   bits 23..16  to cell
//   bits 15..8   promotion piece kind (0 = none)
//   bits  7..0   always 0
// Castling is stored as the king moving onto its own rook.
using TMove = std::uint32_t;

using TStrArray = std::vector<std::string>;     // legal moves as strings
using TStringArray = std::vector<std::string>;  // moves of a "position" command

// Rook file of each castling right, -1 when the right is gone. Order:
// white king side, white queen side, black king side, black queen side.
using TCastlingFiles = std::array<std::int32_t, 4>;
constexpr std::int32_t NoCastling = -1;

constexpr int BoardCells = 210;
constexpr int MaxFiles = 10;
constexpr int MaxRanks = 8;
constexpr char BorderCell = '#';
constexpr char EmptyCell = '.';

// The en-passant field is kept as text, as the FEN gave it, in a fixed buffer
// so that a position stays a plain value copied as bytes. Longer fields are cut.
constexpr int EnPassantTextSize = 32;

// The game state. Cell characters: '#' border, '.' empty, PNBRACQK white,
// pnbracqk black. The square on file f (0..9) and rank r (0..7) is cell
// 35 + 15 f + r: +1 is one rank up, +15 one file right. Every cell that the
// FEN placement does not name is border, so an 8-file board has '#' on i and j.
struct TPosition {
  std::array<char, BoardCells> Board;
  bool BlackToMove;
  TCastlingFiles CastlingFiles;
  std::array<char, EnPassantTextSize> EnPassant;  // NUL-terminated
  std::int32_t HalfMoveClock;
  std::int32_t FullMoveNumber;
};
static_assert(std::is_trivially_copyable_v<TPosition>);

constexpr Cell CellOf(int file, int rank) { return 35 + 15 * file + rank; }
constexpr int FileOf(Cell cell) { return (cell - 35) / 15; }
constexpr int RankOf(Cell cell) { return (cell - 35) % 15; }

constexpr bool CellInRange(int i) { return i >= 0 && i <= BoardCells - 1; }
// A cell of the 10x8 area (which may still be border on an 8-file board).
constexpr bool CellOnBoard(Cell cell) {
  return cell >= CellOf(0, 0) && FileOf(cell) < MaxFiles && RankOf(cell) >= 0 && RankOf(cell) < MaxRanks;
}
constexpr bool IsWhitePiece(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsBlackPiece(char c) { return c >= 'a' && c <= 'z'; }
// A cell that is part of the board: empty or holding a piece.
constexpr bool IsBoardSquare(char c) { return c == EmptyCell || IsWhitePiece(c) || IsBlackPiece(c); }

// Ten files when the i1 cell is not border; there is no width field.
inline bool HasTenFiles(const TPosition& pos) { return pos.Board[CellOf(8, 0)] != BorderCell; }

// Piece kinds, whatever the colour; a move's promotion field holds one of
// Knight .. Queen, or None.
namespace Kind {
constexpr int None = 0;
constexpr int Pawn = 1;
constexpr int Knight = 2;
constexpr int Bishop = 3;
constexpr int Rook = 4;
constexpr int Archbishop = 5;
constexpr int Chancellor = 6;
constexpr int Queen = 7;
constexpr int King = 8;
}  // namespace Kind

// Lower-case letter of each kind, indexed by kind.
constexpr std::string_view KindLetters = "?pnbracqk";

// The kind of a piece letter of either colour; Kind::None for anything else.
constexpr int PieceKind(char c) {
  switch (c) {
    case 'P':
    case 'p': return Kind::Pawn;
    case 'N':
    case 'n': return Kind::Knight;
    case 'B':
    case 'b': return Kind::Bishop;
    case 'R':
    case 'r': return Kind::Rook;
    case 'A':
    case 'a': return Kind::Archbishop;
    case 'C':
    case 'c': return Kind::Chancellor;
    case 'Q':
    case 'q': return Kind::Queen;
    case 'K':
    case 'k': return Kind::King;
    default: return Kind::None;
  }
}
static_assert(PieceKind(KindLetters[Kind::Chancellor]) == Kind::Chancellor);

constexpr bool IsPromotionKind(int kind) { return kind >= Kind::Knight && kind <= Kind::Queen; }
// The lower-case letter of a promotion kind, '?' for any other kind.
constexpr char PromotionLetter(int kind) { return IsPromotionKind(kind) ? KindLetters[kind] : '?'; }
constexpr bool IsPawn(char c) { return c == 'P' || c == 'p'; }

std::string SquareName(int file, int rank);
std::string SquareName(Cell cell);

constexpr TMove EncodeMove(Cell from, Cell to, int kind) {
  return (static_cast<TMove>(from) << 24) | (static_cast<TMove>(to) << 16) | (static_cast<TMove>(kind) << 8);
}
constexpr Cell MoveFrom(TMove m) { return static_cast<Cell>((m >> 24) & 0xFF); }
constexpr Cell MoveTo(TMove m) { return static_cast<Cell>((m >> 16) & 0xFF); }
constexpr int MoveKind(TMove m) { return static_cast<int>((m >> 8) & 0xFF); }
inline void DecodeMove(TMove m, Cell& from, Cell& to, int& kind) {
  from = MoveFrom(m);
  to = MoveTo(m);
  kind = MoveKind(m);
}

// Reads a coordinate move string. Returns false, leaving the outputs alone,
// when the string is shorter than four characters or names a cell outside the
// 210-cell array; the rank digit may still name a border cell next to the board.
// The promotion kind comes from a fifth character only when the string has
// exactly five (n b r a c q in either case; anything else gives 0).
bool StrToMove(std::string_view text, Cell& from, Cell& to, int& kind);
std::string MoveToStr(TMove move);

// The en-passant text as stored, and a setter that cuts it to the buffer.
std::string_view EnPassantText(const TPosition& pos);
void SetEnPassantText(TPosition& pos, std::string_view text);

// Every field equal; padding and the bytes after the en-passant text do not count.
bool SamePosition(const TPosition& a, const TPosition& b);
