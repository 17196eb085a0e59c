#include "select/randommove.h"

#include <array>

#include "chess/attack.h"
#include "chess/makemove.h"
#include "chess/movegen.h"
#include "log/format.h"
#include "log/log.h"
#include "select/random.h"
#include "select/score.h"

namespace {

std::string DrawLegalMove(const TPosition& pos, std::uint64_t& nodes) {
  std::array<TMove, MaxMoves> moves;
  int count = 0;
  GenMoves(moves, count, pos, goCastling);
  nodes = static_cast<std::uint64_t>(count);
  if (LogEnabled()) LogAppend(Format("** %d moves generated", count), TLogTag::Note);
  // The legal moves are compacted to the front of the same buffer: the list
  // is complete (MaxMoves bounds every generation), so no legal move is lost.
  int n = 0;
  for (int i = 0; i < count; ++i) {
    TPosition copy = pos;
    MakeMove(copy, moves[i]);
    copy.BlackToMove = !copy.BlackToMove;
    if (InCheck(copy)) {
      if (LogEnabled()) LogAppend(Format("** Illegal move %s", MoveToStr(moves[i]).c_str()), TLogTag::Note);
    } else {
      moves[n++] = moves[i];
    }
  }
  if (LogEnabled()) LogAppend(Format("** %d legal moves", n), TLogTag::Note);
  if (n == 0) return "0000";
  return MoveToStr(moves[Random(n)]);
}

}  // namespace

std::string RandomMove(const TPosition& pos) {
  std::uint64_t nodes = 0;
  return DrawLegalMove(pos, nodes);
}

std::string RandomChoice(const TPosition& pos, const TChoiceRequest&, TChoiceReport& report) {
  report.Depth = 0;
  report.Score = MaterialBalance(pos);
  return DrawLegalMove(pos, report.Nodes);
}
