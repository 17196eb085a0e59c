/*
 * Formats a think's outcome as UCI info lines: InfoFromTrace or InfoWithoutMove fills a TInfoLine
 * that InfoLineText prints, and DebugLines turns the choice trace into info string lines for the
 * summary, each root move's score or bound and each candidate's positional terms.
 */
#include "engine/infoline.h"

#include <algorithm>

#include "chess/notation.h"
#include "log/format.h"
#include "select/positional.h"
#include "select/score.h"

namespace {

std::string ScoreText(std::int32_t score) {
  // The extreme scores print as words: ScoreMin as illegal, ScoreMax as mate 1 and ScoreMin + 1 as
  // mate -1; every other score prints in centipawns.
  if (score == ScoreMin) return "illegal";
  if (score == ScoreMax) return "mate 1";
  if (score == ScoreMin + 1) return "mate -1";
  return Format("cp %d", score);
}

const char* BoundText(TScoreBound bound) {
  switch (bound) {
    case TScoreBound::AtMost:
      return "at most ";
    case TScoreBound::AtLeast:
      return "at least ";
    default:
      // Any other bound adds no prefix, so the score prints bare.
      return "";
  }
}

std::string RootLine(const TRootScore& root, const TPosition& pos, std::string_view variant) {
  const std::string move = OutputMove(pos, root.Move, variant);
  // An unsearched root move has no score or bound to print.
  if (root.Bound == TScoreBound::Unsearched) return Format("info string root %s unsearched", move.c_str());
  return Format("info string root %s %s%s", move.c_str(), BoundText(root.Bound), ScoreText(root.Score).c_str());
}

// Each term as it enters the sum, under the name the log uses.
std::string CandidateLine(const TCandidateTerms& candidate, const TPosition& pos, std::string_view variant) {
  std::string text = "info string candidate " + OutputMove(pos, candidate.Move, variant);
  for (std::size_t i = 0; i < PositionalTermTable.size(); ++i)
    text += Format(" %s %d", PositionalTermTable[i].Name, PositionalTermTable[i].Sign * candidate.Terms.Term[i]);
  return text + Format(" sum %d", candidate.Terms.Sum());
}

}  // namespace

std::string InfoLineText(const TInfoLine& info) {
  const std::string score = info.Mate ? Format("mate %d", *info.Mate) : Format("cp %d", info.Centipawns);
  // A time under one microsecond is raised to 1 so the division never is by zero; for example 5000
  // nodes in 250 microseconds give 5000 * 1000000 / 250 = 20000000 nps, while time prints 250 /
  // 1000 = 0 ms.
  const std::int64_t micro = std::max<std::int64_t>(info.Microseconds, 1);
  const auto nps = static_cast<unsigned long long>(info.Nodes * 1000000 / static_cast<std::uint64_t>(micro));
  std::string text =
      Format("info depth %d score %s nodes %llu nps %llu time %lld", info.Depth, score.c_str(),
             static_cast<unsigned long long>(info.Nodes), nps, static_cast<long long>(info.Microseconds / 1000));
  if (!info.Move.empty()) text += " pv " + info.Move;
  return text;
}

TInfoLine InfoFromTrace(const TChoiceTrace& trace, std::int64_t microseconds, std::string move) {
  TInfoLine info;
  info.Depth = trace.Depth;
  // Mates gives mate 1 and Mated mate -1; otherwise the trace's Score prints in centipawns, and
  // depth and nodes come from the trace either way.
  if (trace.Mates()) {
    info.Mate = 1;
  } else if (trace.Mated()) {
    info.Mate = -1;
  } else {
    info.Centipawns = trace.Score;
  }
  info.Nodes = trace.Nodes;
  info.Microseconds = microseconds;
  info.Move = std::move(move);
  return info;
}

TInfoLine InfoWithoutMove(bool inCheck, std::int64_t microseconds) {
  TInfoLine info;
  // Out of check Mate stays empty with Centipawns 0, so a stalemate reads cp 0 at depth 0 with 0
  // nodes and no pv.
  if (inCheck) info.Mate = 0;
  info.Microseconds = microseconds;
  return info;
}

std::vector<std::string> DebugLines(const TChoiceTrace& trace, int level, const TPosition& pos,
                                    std::string_view variant) {
  std::vector<std::string> lines;
  // Level 0 searches nothing: it draws among all the legal moves alike.
  if (trace.Depth == 0) {
    lines.push_back(Format("info string level %d: drawn among %d legal moves alike", level, trace.Tied));
    return lines;
  }
  // The cut note is added only when the trace's Cut is set.
  lines.push_back(Format("info string level %d: %d of %d root moves decided%s", level, trace.Decided, trace.RootCount,
                         trace.Cut ? ", cut by the limits" : ""));
  // Root and Candidates are read up to RootCount and CandidateCount entries, one line each.
  for (int i = 0; i < trace.RootCount; ++i) lines.push_back(RootLine(trace.Root[i], pos, variant));
  for (int i = 0; i < trace.CandidateCount; ++i) lines.push_back(CandidateLine(trace.Candidates[i], pos, variant));
  return lines;
}
