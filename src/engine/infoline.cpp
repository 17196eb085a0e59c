#include "engine/infoline.h"

#include <algorithm>
#include <array>

#include "chess/notation.h"
#include "log/format.h"
#include "select/score.h"

namespace {

// The positional terms by name, with the sign they enter the sum with.
struct TTermName {
  const char* Name;
  int Sign;
};
constexpr std::array<TTermName, 10> TermNames{{{"turn", -1},
                                               {"centre", -1},
                                               {"castling", 1},
                                               {"enpassant", 1},
                                               {"passed", 1},
                                               {"check", 1},
                                               {"pawns", 1},
                                               {"activity", 1},
                                               {"repeat", -1},
                                               {"return", -1}}};

std::string ScoreText(std::int32_t score) {
  if (score == ScoreMin) return "illegal";
  if (score == ScoreMax) return "mate 1";
  if (score == ScoreMin + 1) return "mate -1";
  return Format("cp %d", score);
}

std::string RootLine(const TRootTrace& root, const TPosition& pos, std::string_view variant) {
  const std::string move = OutputMove(pos, MoveToStr(root.Move), variant);
  return Format("info string root %s %s%s", move.c_str(), root.Exact ? "" : "at most ", ScoreText(root.Score).c_str());
}

std::string CandidateLine(const TCandidateTrace& candidate, const TPosition& pos, std::string_view variant) {
  std::string text = "info string candidate " + OutputMove(pos, MoveToStr(candidate.Move), variant);
  for (std::size_t i = 0; i < TermNames.size(); ++i)
    text += Format(" %s %d", TermNames[i].Name, TermNames[i].Sign * candidate.Terms.Term[i]);
  return text + Format(" sum %d", candidate.Terms.Sum());
}

}  // namespace

std::string InfoLineText(const TInfoLine& info) {
  const std::string score = info.Mate ? Format("mate %d", *info.Mate) : Format("cp %d", info.Centipawns);
  const std::int64_t micro = std::max<std::int64_t>(info.Microseconds, 1);
  const auto nps = static_cast<unsigned long long>(info.Nodes * 1000000 / static_cast<std::uint64_t>(micro));
  std::string text =
      Format("info depth %d score %s nodes %llu nps %llu time %lld", info.Depth, score.c_str(),
             static_cast<unsigned long long>(info.Nodes), nps, static_cast<long long>(info.Microseconds / 1000));
  if (!info.Move.empty()) text += " pv " + info.Move;
  return text;
}

TInfoLine InfoFromReport(const TChoiceReport& report, std::int64_t microseconds, std::string move) {
  TInfoLine info;
  info.Depth = report.Depth;
  if (report.Score == ScoreMax) {
    info.Mate = 1;
  } else if (report.Score == ScoreMin + 1) {
    info.Mate = -1;
  } else {
    info.Centipawns = report.Score;
  }
  info.Nodes = report.Nodes;
  info.Microseconds = microseconds;
  info.Move = std::move(move);
  return info;
}

TInfoLine InfoWithoutMove(bool inCheck, std::int64_t microseconds) {
  TInfoLine info;
  if (inCheck) info.Mate = 0;
  info.Microseconds = microseconds;
  return info;
}

std::vector<std::string> TraceLines(const TChoiceTrace& trace, int level, const TPosition& pos,
                                    std::string_view variant) {
  std::vector<std::string> lines;
  lines.push_back(Format("info string level %d: %d of %d root moves scored%s", level, trace.Scored, trace.RootCount,
                         trace.Cut ? ", cut by the limits" : ""));
  for (const TRootTrace& root : trace.Roots) lines.push_back(RootLine(root, pos, variant));
  for (const TCandidateTrace& candidate : trace.Candidates) lines.push_back(CandidateLine(candidate, pos, variant));
  return lines;
}
