#include "select/positional.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "chess/attack.h"
#include "chess/directions.h"
#include "chess/makemove.h"
#include "chess/movetype.h"
#include "chess/side.h"
#include "log/format.h"
#include "log/history.h"
#include "log/log.h"

namespace {

using TCellList = std::array<Cell, MaxFiles * MaxRanks>;

// The pieces the terms read, gathered in one walk over the board: pawns and
// knight- or bishop-moving pieces of the side to move, every piece (any
// letter) of the other side. Counts say how much of each list is filled.
struct TPieceCells {
  TCellList Pawns;
  TCellList Movers;
  TCellList Enemies;
  int PawnCount = 0;
  int MoverCount = 0;
  int EnemyCount = 0;
};

constexpr bool IsKnightMover(int kind) {
  return kind == Kind::Knight || kind == Kind::Archbishop || kind == Kind::Chancellor;
}
constexpr bool IsBishopMover(int kind) {
  return kind == Kind::Bishop || kind == Kind::Archbishop || kind == Kind::Queen;
}

// What a cell's letter is to the side to move, as bits.
constexpr std::uint8_t RoleOwnPawn = 1;
constexpr std::uint8_t RoleOwnMover = 2;  // a knight- or bishop-moving piece
constexpr std::uint8_t RoleEnemy = 4;     // any letter of the other side

// The roles of every letter, indexed by the side to move (1: black) and the
// letter as an unsigned byte.
constexpr auto LetterRoles = [] {
  std::array<std::array<std::uint8_t, 256>, 2> roles{};
  for (int black = 0; black < 2; ++black) {
    for (int i = 0; i < 256; ++i) {
      const char c = static_cast<char>(i);
      const bool own = black ? IsBlackPiece(c) : IsWhitePiece(c);
      const bool enemy = black ? IsWhitePiece(c) : IsBlackPiece(c);
      const int kind = PieceKind(c);
      int role = 0;
      if (own && kind == Kind::Pawn) role |= RoleOwnPawn;
      if (own && (IsKnightMover(kind) || IsBishopMover(kind))) role |= RoleOwnMover;
      if (enemy) role |= RoleEnemy;
      roles[black][i] = static_cast<std::uint8_t>(role);
    }
  }
  return roles;
}();

// A cell as the activity term sees it, one byte: the kind of what stands
// there (bits 0..3) and bit Open when it is empty or holds a letter of the
// other side, both only then (0 otherwise); bit Attacked when the other side
// attacks or defends it.
using TCellView = std::array<std::uint8_t, BoardCells>;
constexpr std::uint8_t ViewKind = 0x0F;
constexpr std::uint8_t ViewOpen = 0x10;
constexpr std::uint8_t ViewAttacked = 0x20;

// The view of every letter before attacks are marked, by side to move.
constexpr auto LetterViews = [] {
  std::array<std::array<std::uint8_t, 256>, 2> views{};
  for (int black = 0; black < 2; ++black) {
    for (int i = 0; i < 256; ++i) {
      const char c = static_cast<char>(i);
      const bool enemy = black ? IsWhitePiece(c) : IsBlackPiece(c);
      if (c == EmptyCell || enemy) views[black][i] = static_cast<std::uint8_t>(ViewOpen | PieceKind(c));
    }
  }
  return views;
}();

// What a piece of each kind gains on a cell of each view: nothing unless the
// cell is open; else 1, plus the kind standing there unless that is no more
// than the piece's own and the cell is attacked.
constexpr auto ViewGains = [] {
  std::array<std::array<std::uint8_t, 64>, Kind::King + 1> gains{};
  for (int kind = 0; kind <= Kind::King; ++kind) {
    for (int view = 0; view < 64; ++view) {
      const int targetKind = view & ViewKind;
      const bool attacked = (view & ViewAttacked) != 0;
      if (view & ViewOpen)
        gains[kind][view] = static_cast<std::uint8_t>(1 + ((kind < targetKind || !attacked) ? targetKind : 0));
    }
  }
  return gains;
}();

// An open cell without a king: where a knight jump or a diagonal may go.
constexpr bool IsActivityTarget(std::uint8_t view) { return (view & ViewOpen) != 0 && (view & ViewKind) != Kind::King; }

// True when every cell outside the 10x8 area is border, as loading a FEN
// leaves it and playing moves on the board keeps it.
bool BorderAroundArea(const char* board) {
  static constexpr char Border[] = "################################################";
  static_assert(sizeof Border > CellOf(0, 0) && sizeof Border > BoardCells - CellOf(MaxFiles - 1, MaxRanks));
  auto border = [&](Cell first, Cell end) { return std::memcmp(board + first, Border, end - first) == 0; };
  bool all = border(0, CellOf(0, 0)) && border(CellOf(MaxFiles - 1, MaxRanks), BoardCells);
  for (int file = 0; file + 1 < MaxFiles; ++file) all = all && border(CellOf(file, MaxRanks), CellOf(file + 1, 0));
  return all;
}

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

// Fills cells and view from pos, as seen by its side to move: the lists from
// the 10x8 area, the view without attacks. The eight cells of a file lie
// side by side: empty and border cells are told apart a file at a time, and
// only the others are looked at one by one.
void GatherPieces(const TPosition& pos, TPieceCells& cells, TCellView& view) {
  static_assert(CellOf(0, 1) - CellOf(0, 0) == 1 && MaxRanks == sizeof(std::uint64_t) && ViewOpen == 0x80 >> 3);
  const int side = pos.BlackToMove ? 1 : 0;
  const auto& roles = LetterRoles[side];
  const auto& views = LetterViews[side];
  const char* board = pos.Board.data();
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
  // Border views as nothing, so only a board with more around it needs this.
  if (!BorderAroundArea(board))
    for (int c = 0; c < BoardCells; ++c) view[c] = views[static_cast<unsigned char>(board[c])];
}

// Marks in view every cell that a piece of the side not to move attacks or
// defends.
void MarkOpponentAttacks(const TPosition& pos, const TPieceCells& cells, TCellView& view) {
  for (int i = 0; i < cells.EnemyCount; ++i)
    ForEachAttackedCell(pos.Board.data(), cells.Enemies[i], [&](Cell t) { view[t] |= ViewAttacked; });
}

// A set of cells, as bits by cell.
struct TCellSet {
  std::array<std::uint64_t, (BoardCells + 63) / 64> Words{};
  void Add(Cell c) { Words[c / 64] |= std::uint64_t{1} << (c % 64); }
  bool Meets(const TCellSet& other) const {
    std::uint64_t common = 0;
    for (size_t w = 0; w < Words.size(); ++w) common |= Words[w] & other.Words[w];
    return common != 0;
  }
};

// What the knight- or bishop-moving piece on c adds to the activity term:
// its jumps and diagonals over view. Calls read(cell) for every cell of view
// it looks at, so a view that differs on none of them gives the same sum.
template <class TRead>
std::int32_t PieceActivity(const char* board, Cell c, const TCellView& view, TRead&& read) {
  const int kind = PieceKind(board[c]);
  const auto& gains = ViewGains[kind];
  std::int32_t sum = 0;
  if (IsKnightMover(kind)) {
    for (int o : KnightDirs) {
      const int t = c + o;
      if (!CellInRange(t)) continue;
      read(t);
      if (!IsActivityTarget(view[t])) continue;
      sum += gains[view[t]];
      if (view[t] & ViewAttacked) continue;
      // Every open cell one more jump away, the piece's own cell never.
      for (int o2 : KnightDirs) {
        const int u = t + o2;
        if (!CellInRange(u)) continue;
        read(u);
        sum += gains[view[u]];
      }
    }
  }
  if (IsBishopMover(kind)) {
    for (int s : BishopDirs) {
      for (int x = c + s; CellInRange(x); x += s) {
        read(x);
        if (!IsActivityTarget(view[x])) break;
        sum += gains[view[x]];
      }
    }
  }
  return sum;
}

// PieceActivity without noting the cells read.
std::int32_t PieceActivity(const char* board, Cell c, const TCellView& view) {
  return PieceActivity(board, c, view, [](Cell) {});
}

// ActivityScore over the gathered pieces of pos and the view of its cells.
std::int32_t ActivitySum(const TPosition& pos, const TPieceCells& cells, const TCellView& view) {
  std::int32_t sum = 0;
  for (int i = 0; i < cells.MoverCount; ++i) sum += PieceActivity(pos.Board.data(), cells.Movers[i], view);
  return sum;
}

// How many pieces of the side not to move attack or defend each cell.
using TAttackCounts = std::array<std::uint8_t, BoardCells>;

// The root position of the moves scored last on this thread, as its side to
// move sees it: the move choice asks for the terms of many moves of one
// position, and a move changes only a few cells. Valid only while every cell
// outside the 10x8 area is border (the lists then hold every letter).
struct TRoot {
  std::array<char, BoardCells> Board{};
  bool BlackToMove = false;
  bool Prepared = false;  // the rest is of Board and BlackToMove
  bool Valid = false;
  TPieceCells Cells{};
  TCellView View{};  // attacks marked
  TAttackCounts Counts{};
  // The pieces of the other side that move by lines (at most 64), and for
  // every cell the set of them whose lines reach it, as bits by index.
  std::array<Cell, 64> Sliders{};
  int SliderCount = 0;
  std::array<std::uint64_t, BoardCells> Reach{};
  // What each knight- or bishop-moving piece of the side to move adds to
  // the activity term, and the cells of View it read for that, by its cell
  // (only those cells are set).
  std::array<std::int32_t, BoardCells> Activity{};
  std::array<TCellSet, BoardCells> ActivityReads{};
};
// Constant-initialised, so reaching it costs no initialisation check.
constinit thread_local TRoot Root;

// True when a piece of kind moves by lines in some direction.
bool Slides(int kind) {
  const TPieceSteps& steps = PieceSteps[kind];
  for (int s = 0; s < steps.Count; ++s)
    if (steps.Sets[s].Slide) return true;
  return false;
}

// Makes Root the root pos, unless it already is; returns Root.Valid (false
// also with more than 64 pieces that move by lines).
bool PrepareRoot(const TPosition& pos) {
  if (Root.Prepared && Root.BlackToMove == pos.BlackToMove && Root.Board == pos.Board) return Root.Valid;
  Root.Board = pos.Board;
  Root.BlackToMove = pos.BlackToMove;
  Root.Prepared = true;
  Root.Valid = false;
  GatherPieces(pos, Root.Cells, Root.View);
  if (!BorderAroundArea(pos.Board.data())) return false;
  Root.Counts.fill(0);
  Root.Reach.fill(0);
  Root.SliderCount = 0;
  for (int i = 0; i < Root.Cells.EnemyCount; ++i) {
    const Cell c = Root.Cells.Enemies[i];
    std::uint64_t bit = 0;
    if (Slides(PieceKind(pos.Board[c]))) {
      if (Root.SliderCount == static_cast<int>(Root.Sliders.size())) return false;
      bit = std::uint64_t{1} << Root.SliderCount;
      Root.Sliders[Root.SliderCount++] = c;
    }
    ForEachAttackedCell(pos.Board.data(), c, [bit](Cell t) {
      ++Root.Counts[t];
      Root.View[t] |= ViewAttacked;
      Root.Reach[t] |= bit;
    });
  }
  for (int i = 0; i < Root.Cells.MoverCount; ++i) {
    const Cell c = Root.Cells.Movers[i];
    TCellSet& reads = Root.ActivityReads[c];
    reads = TCellSet{};
    Root.Activity[c] = PieceActivity(Root.Board.data(), c, Root.View, [&reads](Cell x) { reads.Add(x); });
  }
  Root.Valid = true;
  return true;
}

// The cells a move changed: from and to, the pawn taken en passant, the
// king's and rook's cells after castling.
constexpr int MaxChangedCells = 8;
struct TChangedCells {
  std::array<Cell, MaxChangedCells> List;
  int Count = 0;
  TCellSet Set;  // the same cells
  bool Contains(Cell c) const { return (Set.Words[c / 64] >> (c % 64)) & 1; }
};

// The cells where after differs from before; false when there are more than
// MaxChangedCells, or one lies outside the 10x8 area or is not part of the
// board (empty or a letter) on both.
bool FindChangedCells(const std::array<char, BoardCells>& before, const std::array<char, BoardCells>& after,
                      TChangedCells& changed) {
  auto add = [&](Cell x) {
    if (changed.Count == MaxChangedCells || !CellOnBoard(x) || !IsBoardSquare(before[x]) || !IsBoardSquare(after[x]))
      return false;
    changed.List[changed.Count++] = x;
    changed.Set.Add(x);
    return true;
  };
  constexpr int Words = BoardCells / 8;
  for (int w = 0; w < Words; ++w) {
    std::uint64_t a, b;
    std::memcpy(&a, before.data() + 8 * w, 8);
    std::memcpy(&b, after.data() + 8 * w, 8);
    if (a == b) continue;
    for (int x = 8 * w; x < 8 * w + 8; ++x)
      if (before[x] != after[x] && !add(x)) return false;
  }
  for (int x = 8 * Words; x < BoardCells; ++x)
    if (before[x] != after[x] && !add(x)) return false;
  return true;
}

// The root's lists without the changed cells, with what q holds on them.
void PatchPieces(const TPosition& q, const TChangedCells& changed, TPieceCells& cells) {
  auto keep = [&](const TCellList& from, int count, TCellList& to) {
    int n = 0;
    for (int i = 0; i < count; ++i)
      if (!changed.Contains(from[i])) to[n++] = from[i];
    return n;
  };
  cells.PawnCount = keep(Root.Cells.Pawns, Root.Cells.PawnCount, cells.Pawns);
  cells.MoverCount = keep(Root.Cells.Movers, Root.Cells.MoverCount, cells.Movers);
  cells.EnemyCount = keep(Root.Cells.Enemies, Root.Cells.EnemyCount, cells.Enemies);
  const auto& roles = LetterRoles[q.BlackToMove ? 1 : 0];
  for (int i = 0; i < changed.Count; ++i) {
    const Cell c = changed.List[i];
    const std::uint8_t role = roles[static_cast<unsigned char>(q.Board[c])];
    if (role & RoleOwnPawn) cells.Pawns[cells.PawnCount++] = c;
    if (role & RoleOwnMover) cells.Movers[cells.MoverCount++] = c;
    if (role & RoleEnemy) cells.Enemies[cells.EnemyCount++] = c;
  }
}

// The lists and the view with attacks of q, the root pos after one move with
// the mover to move again, from the root's: only the changed cells and the
// attacks of the pieces of the other side that stand on them or whose lines
// run through them are looked at again. Also gives the changed cells, and
// in touched every cell whose view may differ from the root's (some may
// not). False, leaving the outputs unfinished, when the root is not valid or
// the move changed more than a few cells of the area.
bool ViewAfterMove(const TPosition& pos, const TPosition& q, TPieceCells& cells, TCellView& view,
                   TChangedCells& changed, TCellSet& touched) {
  if (!PrepareRoot(pos)) return false;
  if (!FindChangedCells(pos.Board, q.Board, changed)) return false;
  PatchPieces(q, changed, cells);
  const bool black = pos.BlackToMove;
  const auto& views = LetterViews[black ? 1 : 0];
  view = Root.View;
  TAttackCounts counts = Root.Counts;
  for (int i = 0; i < changed.Count; ++i) {
    const Cell c = changed.List[i];
    view[c] = static_cast<std::uint8_t>((view[c] & ViewAttacked) | views[static_cast<unsigned char>(q.Board[c])]);
    touched.Add(c);
  }
  auto recount = [&](const char* board, Cell from, int delta) {
    ForEachAttackedCell(board, from, [&](Cell t) {
      counts[t] = static_cast<std::uint8_t>(counts[t] + delta);
      view[t] = static_cast<std::uint8_t>(counts[t] ? view[t] | ViewAttacked : view[t] & ~ViewAttacked);
      touched.Add(t);
    });
  };
  // Lines of the other side that reach a cell that was or became empty
  // change; a line that ends on a piece ends there still.
  std::uint64_t sliders = 0;
  for (int i = 0; i < changed.Count; ++i) {
    const Cell x = changed.List[i];
    if (IsEnemyPiece(pos.Board[x], black)) recount(pos.Board.data(), x, -1);
    if (pos.Board[x] == EmptyCell || q.Board[x] == EmptyCell) sliders |= Root.Reach[x];
  }
  // Those standing on a changed cell are done with it.
  for (std::uint64_t left = sliders; left != 0; left &= left - 1) {
    const int i = std::countr_zero(left);
    if (changed.Contains(Root.Sliders[i])) sliders &= ~(std::uint64_t{1} << i);
  }
  for (std::uint64_t left = sliders; left != 0; left &= left - 1)
    recount(pos.Board.data(), Root.Sliders[std::countr_zero(left)], -1);
  for (std::uint64_t left = sliders; left != 0; left &= left - 1)
    recount(q.Board.data(), Root.Sliders[std::countr_zero(left)], 1);
  for (int i = 0; i < changed.Count; ++i)
    if (IsEnemyPiece(q.Board[changed.List[i]], black)) recount(q.Board.data(), changed.List[i], 1);
  return true;
}

// The cells of touched where view differs from the root's.
TCellSet ViewChanges(const TCellView& view, const TCellSet& touched) {
  TCellSet changes;
  for (size_t w = 0; w < touched.Words.size(); ++w) {
    for (std::uint64_t left = touched.Words[w]; left != 0; left &= left - 1) {
      const Cell c = static_cast<Cell>(64 * w) + std::countr_zero(left);
      if (view[c] != Root.View[c]) changes.Add(c);
    }
  }
  return changes;
}

// ActivitySum of q, the root pos after one move with the mover to move
// again, over the lists and view that ViewAfterMove made of it along with
// changed and touched: a piece keeps its part at the root unless it stands
// on a changed cell or a cell it read there has another view now. Only right
// after ViewAfterMove succeeded for q.
std::int32_t ActivityAfterMove(const TPosition& q, const TChangedCells& changed, const TCellSet& touched,
                               const TPieceCells& cells, const TCellView& view) {
  const TCellSet changes = ViewChanges(view, touched);
  std::int32_t sum = 0;
  for (int i = 0; i < cells.MoverCount; ++i) {
    const Cell c = cells.Movers[i];
    const bool keep = !changed.Contains(c) && !Root.ActivityReads[c].Meets(changes);
    sum += keep ? Root.Activity[c] : PieceActivity(q.Board.data(), c, view);
  }
  return sum;
}

// True when a king of the side not to move stands attacked.
bool OpponentKingAttacked(const TPosition& pos, const TPieceCells& cells) {
  const bool black = pos.BlackToMove;
  const char king = black ? 'K' : 'k';
  for (int i = 0; i < cells.EnemyCount; ++i) {
    const Cell c = cells.Enemies[i];
    if (pos.Board[c] == king && IsCellAttacked(pos, c, black)) return true;
  }
  return false;
}

// For every offset between two cells (shifted by BoardCells), the bit of
// the knight jump it is (by its index in KnightDirs), 0 if none.
constexpr auto KnightJumpBits = [] {
  std::array<std::uint8_t, 2 * BoardCells + 1> table{};
  for (size_t i = 0; i < KnightDirs.size(); ++i) table[BoardCells + KnightDirs[i]] = static_cast<std::uint8_t>(1 << i);
  return table;
}();

// PawnScore over the gathered pawns; bordered tells that every cell outside
// the 10x8 area is border, so the lists hold every knight a pawn may see.
std::int32_t PawnSum(const TPosition& pos, const TPieceCells& cells, bool bordered) {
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
    // One for each jump that lands a knight on either cell the pawn takes on.
    if (!bordered) {
      for (int k : KnightDirs) {
        const int u1 = c + cap1 + k;
        const int u2 = c + cap2 + k;
        if ((CellInRange(u1) && b[u1] == knight) || (CellInRange(u2) && b[u2] == knight)) ++sum;
      }
      continue;
    }
    std::uint8_t jumps = 0;
    for (int j = 0; j < knightCount; ++j)
      jumps |= KnightJumpBits[BoardCells + knights[j] - c - cap1] | KnightJumpBits[BoardCells + knights[j] - c - cap2];
    sum += std::popcount(jumps);
  }
  return sum;
}

// A move's text as MoveToStr writes it, kept without allocating.
struct TMoveText {
  std::array<char, 5> Chars;
  size_t Size;
  std::string_view View() const { return {Chars.data(), Size}; }
};

TMoveText MoveText(TMove move) {
  TMoveText text{};
  text.Chars[0] = static_cast<char>('a' + FileOf(MoveFrom(move)));
  text.Chars[1] = static_cast<char>('1' + RankOf(MoveFrom(move)));
  text.Chars[2] = static_cast<char>('a' + FileOf(MoveTo(move)));
  text.Chars[3] = static_cast<char>('1' + RankOf(MoveTo(move)));
  text.Size = 4;
  const int kind = MoveKind(move);
  if (IsPromotionKind(kind)) text.Chars[text.Size++] = PromotionLetter(kind);
  return text;
}

// True when text equals last with its two halves swapped (the third and
// fourth characters, then the first two, each cut at the end of last). The
// swapped text never has five characters, so a promotion never matches.
bool IsSwappedText(std::string_view text, std::string_view last) {
  return text.size() == 4 && last.size() >= 4 && text.substr(0, 2) == last.substr(2, 2) &&
         text.substr(2, 2) == last.substr(0, 2);
}

}  // namespace

std::int32_t TPositionalTerms::Sum() const {
  const auto& t = Term;
  return -t[0] - t[1] + t[2] + t[3] + t[4] + t[5] + t[6] + t[7] - t[8] - t[9];
}

bool IsPassedPawn(const TPosition& pos, Cell cell) {
  const int file = FileOf(cell);
  const int rank = RankOf(cell);
  const int first = std::max(file - 1, 0);
  const int last = std::min(file + 1, MaxFiles - 1);
  if (pos.Board[cell] == 'P') {
    for (int f = first; f <= last; ++f)
      for (int r = rank + 1; r <= 7; ++r)
        if (pos.Board[CellOf(f, r)] == 'p') return false;
  } else {
    for (int f = first; f <= last; ++f)
      for (int r = rank - 1; r >= 0; --r)
        if (pos.Board[CellOf(f, r)] == 'P') return false;
  }
  return true;
}

std::int32_t PawnScore(const TPosition& pos) {
  TPieceCells cells;
  TCellView view;
  GatherPieces(pos, cells, view);
  return PawnSum(pos, cells, BorderAroundArea(pos.Board.data()));
}

std::int32_t ActivityScore(const TPosition& pos) {
  TPieceCells cells;
  TCellView view;
  GatherPieces(pos, cells, view);
  MarkOpponentAttacks(pos, cells, view);
  return ActivitySum(pos, cells, view);
}

TPositionalTerms PositionalTerms(const TPosition& pos, TMove move) {
  TPositionalTerms terms;
  auto& t = terms.Term;
  const Cell from = MoveFrom(move);
  const Cell to = MoveTo(move);
  const char piece = pos.Board[from];
  const int kind = PieceKind(piece);

  // 1. TurnKindPenalty: by (FullMoveNumber - 1) mod 4, truncating.
  const long long r = (static_cast<long long>(pos.FullMoveNumber) - 1) % 4;
  if (r == 0) t[0] = 2 * kind;
  else if (r == 1) t[0] = kind;
  else if (r == 2) t[0] = 0;
  else if (r == 3) t[0] = -kind;
  else t[0] = kind;

  // 2. CentreDistance from the file of the to-cell (the rook's for castling).
  const float w = HasTenFiles(pos) ? 1.0f : 0.0f;
  t[1] = static_cast<std::int32_t>(std::trunc(std::fabs(static_cast<float>(FileOf(to)) - 3.5f - w)));

  // 3. CastlingBonus: king onto its own rook.
  t[2] = IsCastlingMove(pos, move) ? 10 : 0;

  // 4. EnPassantBonus: a pawn's diagonal step onto an empty cell.
  t[3] = IsEnPassantCapture(pos, move) ? 10 : 0;

  // 5. PassedPawnBonus, judged on the cell before the move.
  t[4] = 0;
  if (kind == Kind::Pawn && IsPassedPawn(pos, from)) t[4] = piece == 'P' ? 5 * RankOf(to) : 5 * (7 - RankOf(to));

  // 6. CheckBonus; 7, 8. pawns and activity with the mover to move again.
  TPosition q = pos;
  MakeMove(q, move);
  q.BlackToMove = !q.BlackToMove;
  TPieceCells cells;
  TCellView view;
  TChangedCells changed;
  TCellSet touched;
  const bool fromRoot = ViewAfterMove(pos, q, cells, view, changed, touched);
  if (!fromRoot) {
    GatherPieces(q, cells, view);
    MarkOpponentAttacks(q, cells, view);
  }
  t[5] = OpponentKingAttacked(q, cells) ? 1 : 0;
  t[6] = PawnSum(q, cells, fromRoot || BorderAroundArea(q.Board.data()));
  t[7] = fromRoot ? ActivityAfterMove(q, changed, touched, cells, view) : ActivitySum(q, cells, view);

  // 9, 10. History penalties.
  const size_t n = MoveHistory.size();
  const TMoveText text = MoveText(move);
  t[8] = n >= 4 && text.View() == MoveHistory[n - 4] ? 1 : 0;
  t[9] = n >= 2 && IsSwappedText(text.View(), MoveHistory[n - 2]) ? 1 : 0;
  return terms;
}

std::string EvaluationLine(TMove move, const TPositionalTerms& terms) {
  const auto& t = terms.Term;
  return Format("%-5s - %.2d - %.2d + %.2d + %.2d + %.2d + %.2d + %.2d + %.2d - %.2d - %.2d = %-.2d",
                MoveToStr(move).c_str(), t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], terms.Sum());
}

std::int32_t PositionalScore(const TPosition& pos, TMove move) {
  const TPositionalTerms terms = PositionalTerms(pos, move);
  if (LogEnabled()) LogAppend(EvaluationLine(move, terms), TLogTag::Trace);
  return terms.Sum();
}
