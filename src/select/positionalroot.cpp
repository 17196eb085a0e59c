/*
 * Keeps the root position's piece lists, attack view, per-cell attack counts, slider reach bits
 * and per-piece activity, and derives a child position's view and activity from them by revisiting
 * only the cells a move changed. Prepare builds this state once per board and side to move.
 * ViewAfterMove then finds the changed cells, patches the lists, and removes and re-adds the
 * attacks of the other side's pieces on those cells and of sliders whose lines pass through them.
 * ActivityAfterMove recomputes activity only for pieces whose cells or read cells changed, and
 * needs ViewAfterMove to have succeeded for the same q first.
 */
#include "select/positionalroot.h"

#include <bit>
#include <cstring>

#include "chess/attack.h"
#include "chess/directions.h"
#include "chess/side.h"

namespace {

// True when a piece of kind moves by lines in some direction.
constexpr bool Slides(int kind) { return (KindAttacks(kind) & (Attacks::Straight | Attacks::Diagonal)) != 0; }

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
  // Each run of 8 cells is compared as one 64-bit word, so unchanged stretches cost one
  // comparison; memcpy reads the bytes without alignment demands, and cells past the last full
  // word are checked singly.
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

}  // namespace

bool TPositionalRoot::Prepare(const TPosition& pos) {
  // Prepared is set and Valid cleared before the rebuild, so a position that failed for too many
  // sliders returns false again on later calls without rebuilding.
  if (Prepared && BlackToMove == pos.BlackToMove && Board == pos.Board) return Valid;
  Board = pos.Board;
  BlackToMove = pos.BlackToMove;
  Prepared = true;
  Valid = false;
  GatherPieces(pos, Cells, View);
  Counts.fill(0);
  Reach.fill(0);
  SliderCount = 0;
  for (int i = 0; i < Cells.EnemyCount; ++i) {
    const Cell c = Cells.Enemies[i];
    std::uint64_t bit = 0;
    // Only sliders get a Reach bit, by index: the third slider gets 1 << 2 = 4. Other pieces pass
    // bit 0, so their attacks reach Counts and View but leave Reach unchanged.
    if (Slides(PieceKind(pos.Board[c]))) {
      if (SliderCount == static_cast<int>(Sliders.size())) return false;
      bit = std::uint64_t{1} << SliderCount;
      Sliders[SliderCount++] = c;
    }
    ForEachAttackedCell(pos.Board.data(), c, [this, bit](Cell t) {
      ++Counts[t];
      View[t] |= ViewAttacked;
      Reach[t] |= bit;
    });
  }
  // Activity comes after every enemy attack is marked, since PieceActivity reads View; the cells
  // it reads are kept so that ActivityAfterMove can tell when the stored value still holds.
  for (int i = 0; i < Cells.MoverCount; ++i) {
    const Cell c = Cells.Movers[i];
    TCellSet& reads = ActivityReads[c];
    reads = TCellSet{};
    Activity[c] = PieceActivity(Board.data(), c, View, [&reads](Cell x) { reads.Add(x); });
  }
  Valid = true;
  return true;
}

// The root's lists without the changed cells, with what q holds on them.
void TPositionalRoot::PatchPieces(const TPosition& q, const TChangedCells& changed, TPieceCells& cells) const {
  // Unchanged entries keep their order; each changed cell is then appended by what q's board holds
  // there, so a cell that emptied drops out of every list.
  auto keep = [&](const TCellList& from, int count, TCellList& to) {
    int n = 0;
    for (int i = 0; i < count; ++i)
      if (!changed.Contains(from[i])) to[n++] = from[i];
    return n;
  };
  cells.PawnCount = keep(Cells.Pawns, Cells.PawnCount, cells.Pawns);
  cells.MoverCount = keep(Cells.Movers, Cells.MoverCount, cells.Movers);
  cells.EnemyCount = keep(Cells.Enemies, Cells.EnemyCount, cells.Enemies);
  const auto& roles = LetterRoles[q.BlackToMove ? 1 : 0];
  for (int i = 0; i < changed.Count; ++i) {
    const Cell c = changed.List[i];
    const std::uint8_t role = roles[static_cast<unsigned char>(q.Board[c])];
    if (role & RoleOwnPawn) cells.Pawns[cells.PawnCount++] = c;
    if (role & RoleOwnMover) cells.Movers[cells.MoverCount++] = c;
    if (role & RoleEnemy) cells.Enemies[cells.EnemyCount++] = c;
  }
}

bool TPositionalRoot::ViewAfterMove(const TPosition& pos, const TPosition& q, TPieceCells& cells, TCellView& view,
                                    TChangedCells& changed, TCellSet& touched) {
  if (!Prepare(pos)) return false;
  if (!FindChangedCells(pos.Board, q.Board, changed)) return false;
  PatchPieces(q, changed, cells);
  const bool black = pos.BlackToMove;
  const auto& views = LetterViews[black ? 1 : 0];
  view = View;
  TAttackCounts counts = Counts;
  for (int i = 0; i < changed.Count; ++i) {
    const Cell c = changed.List[i];
    // The attacked bit is carried over from the root for now; the recounts below correct it.
    view[c] = static_cast<std::uint8_t>((view[c] & ViewAttacked) | views[static_cast<unsigned char>(q.Board[c])]);
    touched.Add(c);
  }
  // Counts, not just the bit, are kept because a cell may stay attacked by another piece; the bit
  // clears only at zero. Each decrement replays an attack that was counted on the same board, so
  // the counts do not wrap.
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
    if (pos.Board[x] == EmptyCell || q.Board[x] == EmptyCell) sliders |= Reach[x];
  }
  // Those standing on a changed cell are done with it.
  for (std::uint64_t left = sliders; left != 0; left &= left - 1) {
    const int i = std::countr_zero(left);
    if (changed.Contains(Sliders[i])) sliders &= ~(std::uint64_t{1} << i);
  }
  // For example, a rook whose line stopped on a cell the move emptied is removed as it was and
  // re-added on q, where its line now runs past that cell.
  for (std::uint64_t left = sliders; left != 0; left &= left - 1)
    recount(pos.Board.data(), Sliders[std::countr_zero(left)], -1);
  for (std::uint64_t left = sliders; left != 0; left &= left - 1)
    recount(q.Board.data(), Sliders[std::countr_zero(left)], 1);
  for (int i = 0; i < changed.Count; ++i)
    if (IsEnemyPiece(q.Board[changed.List[i]], black)) recount(q.Board.data(), changed.List[i], 1);
  return true;
}

// The cells of touched where view differs from the root's.
TCellSet TPositionalRoot::ViewChanges(const TCellView& view, const TCellSet& touched) const {
  TCellSet changes;
  for (size_t w = 0; w < touched.Words.size(); ++w) {
    for (std::uint64_t left = touched.Words[w]; left != 0; left &= left - 1) {
      // Word w holds cells 64*w to 64*w+63, so bit 5 of word 1 is cell 69.
      const Cell c = static_cast<Cell>(64 * w) + std::countr_zero(left);
      if (view[c] != View[c]) changes.Add(c);
    }
  }
  return changes;
}

std::int32_t TPositionalRoot::ActivityAfterMove(const TPosition& q, const TChangedCells& changed,
                                                const TCellSet& touched, const TPieceCells& cells,
                                                const TCellView& view) const {
  const TCellSet changes = ViewChanges(view, touched);
  std::int32_t sum = 0;
  for (int i = 0; i < cells.MoverCount; ++i) {
    const Cell c = cells.Movers[i];
    // Only root movers have Activity entries, and a mover not on a changed cell was one; a piece
    // on a changed cell, or one that read a cell whose view changed, is recomputed on q.
    const bool keep = !changed.Contains(c) && !ActivityReads[c].Meets(changes);
    sum += keep ? Activity[c] : PieceActivity(q.Board.data(), c, view);
  }
  return sum;
}
