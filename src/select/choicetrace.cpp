/*
 * Turns a filled choice trace into log lines. RootLine keeps the root moves that got a score,
 * sorts them best first and prints each with its bound mark. TraceLines adds a cut note, the
 * candidates' evaluation lines, and a closing line naming the chosen move and whether the search
 * or the exchange fallback scored it.
 */
#include "select/choicetrace.h"

#include <algorithm>
#include <array>

#include "log/format.h"

namespace {

// "e2e4 0", "d2d4 <=0", "f3g5 >=-300".
std::string ScoreText(const TRootScore& entry) {
  // Exact and Unsearched get no mark; only the two bounds are marked.
  const char* mark = entry.Bound == TScoreBound::AtMost ? "<=" : entry.Bound == TScoreBound::AtLeast ? ">=" : "";
  return Format("%s %s%d", MoveToStr(entry.Move).c_str(), mark, entry.Score);
}

// The decided root scores, best first; an exact score before a bound of the
// same value, the root order among equals.
std::string RootLine(const TChoiceTrace& trace) {
  std::array<TRootScore, MaxMoves> decided;
  int count = 0;
  for (int i = 0; i < trace.RootCount; ++i)
    if (trace.Root[i].Bound != TScoreBound::Unsearched) decided[count++] = trace.Root[i];
  // The stable sort keeps root order among equal entries, and at equal score exact comes first:
  // "e2e4 0" is placed before "d2d4 <=0".
  std::stable_sort(decided.begin(), decided.begin() + count, [](const TRootScore& x, const TRootScore& y) {
    if (x.Score != y.Score) return x.Score > y.Score;
    return x.Bound == TScoreBound::Exact && y.Bound != TScoreBound::Exact;
  });
  std::string line;
  // Every entry is followed by a space, so the line ends with one.
  for (int i = 0; i < count; ++i) line += ScoreText(decided[i]) + " ";
  return line;
}

}  // namespace

std::vector<std::string> TraceLines(const TChoiceTrace& trace) {
  std::vector<std::string> lines;
  if (trace.Cut)
    lines.push_back(Format(" ** Search cut after %d of %d root moves", trace.Decided, trace.RootCount));
  // A choice without a search (orvane-random's) notes only the move drawn.
  if (trace.RootCount == 0) {
    // Score and node count are left out here.
    lines.push_back(Format("REM Chosen %s, drawn among %d", MoveToStr(trace.Chosen).c_str(), trace.Tied));
    return lines;
  }
  lines.push_back(RootLine(trace));
  for (int i = 0; i < trace.CandidateCount; ++i)
    lines.push_back(EvaluationLine(trace.Candidates[i].Move, trace.Candidates[i].Terms));
  // Fallback alone decides whose score the closing line names.
  const char* how = trace.Fallback ? "the exchange fallback's" : "the search's";
  lines.push_back(Format("REM Chosen %s, %s score %d, drawn among %d, %llu nodes", MoveToStr(trace.Chosen).c_str(),
                         how, trace.Score, trace.Tied, static_cast<unsigned long long>(trace.Nodes)));
  return lines;
}
