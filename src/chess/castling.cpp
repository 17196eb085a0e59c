#include <algorithm>

#include "chess/attack.h"
#include "chess/directions.h"
#include "chess/movegen.h"
#include "log/format.h"
#include "log/log.h"

namespace {

struct TCastlingContext {
  std::span<TMove> Moves;
  int& Count;
  const TPosition& Pos;
  Cell KingCell;
  int KingFile;
  int KingRank;
};

void LogRefusal(const char* format, Cell cell) {
  if (LogEnabled()) LogAppend(Format(format, SquareName(cell).c_str()), TLogTag::Trace);
}

// Appends the castling with the rook on rookFile when the stretch lo..hi is
// free (but for king and rook) and the king's way to kingDest is not attacked.
void TryCastling(const TCastlingContext& ctx, int rookFile, int lo, int hi, int kingDest) {
  for (int file = lo; file <= hi; ++file) {
    if (file == ctx.KingFile || file == rookFile) continue;
    const Cell cell = CellOf(file, ctx.KingRank);
    if (ctx.Pos.Board[cell] != EmptyCell) {
      LogRefusal("REM Castling impossible, occupied square (%s)", cell);
      return;
    }
  }
  const int step = kingDest < ctx.KingFile ? -1 : 1;
  for (int file = ctx.KingFile;; file += step) {
    const Cell cell = CellOf(file, ctx.KingRank);
    if (IsCellAttacked(ctx.Pos, cell, !ctx.Pos.BlackToMove)) {
      LogRefusal("REM Castling impossible, attacked square (%s)", cell);
      return;
    }
    if (file == kingDest) break;
  }
  AppendMove(ctx.Moves, ctx.Count, EncodeMove(ctx.KingCell, CellOf(rookFile, ctx.KingRank), 0));
}

// A right counts only for a king on its home rank with its own rook on the
// right's file on the named side; stale rights never move the king elsewhere.
bool RookStands(const TCastlingContext& ctx, std::int32_t rookFile, bool kingSide) {
  if (rookFile < 0 || rookFile >= MaxFiles) return false;
  if (kingSide ? rookFile <= ctx.KingFile : rookFile >= ctx.KingFile) return false;
  const char rook = ctx.Pos.BlackToMove ? 'r' : 'R';
  return ctx.Pos.Board[CellOf(rookFile, ctx.KingRank)] == rook;
}

}  // namespace

void GenCastling(std::span<TMove> moves, int& count, const TPosition& pos, Cell kingCell) {
  const TCastlingContext ctx{moves, count, pos, kingCell, FileOf(kingCell), RankOf(kingCell)};
  const int homeRank = pos.BlackToMove ? MaxRanks - 1 : 0;
  if (ctx.KingRank != homeRank) return;
  const int w = HasTenFiles(pos) ? 1 : 0;
  const int first = pos.BlackToMove ? 2 : 0;
  const std::int32_t kingSide = pos.CastlingFiles[first];
  const std::int32_t queenSide = pos.CastlingFiles[first + 1];
  if (kingSide != NoCastling && RookStands(ctx, kingSide, true))
    TryCastling(ctx, kingSide, std::min(ctx.KingFile, KingSideRookFile[w]),
                std::max<int>(kingSide, KingSideKingFile[w]), KingSideKingFile[w]);
  if (queenSide != NoCastling && RookStands(ctx, queenSide, false))
    TryCastling(ctx, queenSide, std::min<int>(queenSide, QueenSideKingFile), std::max(ctx.KingFile, QueenSideRookFile),
                QueenSideKingFile);
}
