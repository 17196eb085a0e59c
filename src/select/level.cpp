#include "select/level.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "chess/movegen.h"
#include "select/bestmove.h"
#include "select/positional.h"
#include "select/random.h"
#include "select/tactical.h"

namespace {

// Level 19's temperature and the factor between two levels, set from a
// first short ladder (Elo fell about evenly with the log of the
// temperature, and levels at 30 and below played like level 20): level 1
// weighs a lost queen at two fifths of a quiet move, close to a uniform draw.
constexpr double CoolestTemperature = 34.0;
constexpr double LevelFactor = 1.205;
constexpr double PositionalDivisor = 20.0;
constexpr std::int32_t MateMargin = 1500;
// The weight of a move at the best value: weights of 200 moves stay within 31 bits.
constexpr double FullWeight = 1 << 20;

// The exact score of every root move under the limits, into scores; the
// trace gets them. Returns how many root moves were scored; those that were
// not are marked ScoreMin (never drawn).
int ScoreRoots(const TPosition& pos, const TMove* moves, int count, const TChoiceRequest& request, std::int32_t* scores,
               TChoiceReport& report) {
  std::array<bool, MaxMoves> complete;
  std::uint32_t nodes = 0;
  const bool whole = ExactScores(pos, moves, scores, complete.data(), count, request.Limits, nodes);
  report.Nodes += nodes;
  int scored = 0;
  for (int i = 0; i < count; ++i) {
    if (!complete[i]) scores[i] = ScoreMin;
    scored += complete[i];
    if (request.Trace && complete[i]) request.Trace->Roots.push_back({moves[i], scores[i], true});
  }
  if (request.Trace) {
    request.Trace->Filled = true;
    request.Trace->Cut = !whole;
    request.Trace->Scored = scored;
  }
  return scored;
}

// Among the moves of score, a draw weighted by their positional terms.
int DrawAmongEquals(const TPosition& pos, const TMove* moves, const std::int32_t* scores, int count, std::int32_t score,
                    int level, TChoiceTrace* trace) {
  std::array<int, MaxMoves> index;
  std::array<std::int32_t, MaxMoves> sums;
  int n = 0;
  for (int i = 0; i < count; ++i) {
    if (scores[i] != score) continue;
    const TPositionalTerms terms = PositionalTerms(pos, moves[i]);
    if (trace) trace->Candidates.push_back({moves[i], terms});
    index[n] = i;
    sums[n++] = terms.Sum();
  }
  return index[WeightedDraw(sums.data(), n, PositionalTemperature(level), &Random)];
}

// The trace of the full choice, worked out after it: every root move's exact
// score and the terms of the moves tied for the best. It costs a second
// search, paid only when a trace is asked for; the answer is the full
// choice's own.
void TraceFullChoice(const TPosition& pos, const TChoiceRequest& request) {
  std::array<TMove, MaxMoves> moves;
  std::array<std::int32_t, MaxMoves> scores;
  int count = 0;
  GenMoves(moves, count, pos, goCastling);
  request.Trace->RootCount = count;
  TChoiceReport ignored;
  ScoreRoots(pos, moves.data(), count, request, scores.data(), ignored);
  std::int32_t best = ScoreMin;
  for (int i = 0; i < count; ++i) best = std::max(best, scores[i]);
  if (best == ScoreMin) return;
  for (int i = 0; i < count; ++i)
    if (scores[i] == best) request.Trace->Candidates.push_back({moves[i], PositionalTerms(pos, moves[i])});
}

}  // namespace

double LevelTemperature(int level) {
  if (level <= MinSkillLevel) return 0;
  return CoolestTemperature * std::pow(LevelFactor, MaxSkillLevel - 1 - level);
}

double PositionalTemperature(int level) { return LevelTemperature(level) / PositionalDivisor; }

void WeighedValues(const std::int32_t* scores, int count, std::int32_t* values) {
  const auto isMate = [](std::int32_t s) { return s == ScoreMin || s == ScoreMin + 1 || s == ScoreMax; };
  std::int32_t low = 0;
  std::int32_t high = 0;
  bool any = false;
  for (int i = 0; i < count; ++i) {
    if (isMate(scores[i])) continue;
    low = any ? std::min(low, scores[i]) : scores[i];
    high = any ? std::max(high, scores[i]) : scores[i];
    any = true;
  }
  for (int i = 0; i < count; ++i) {
    const std::int32_t s = scores[i];
    values[i] = s == ScoreMax ? high + MateMargin : s == ScoreMin + 1 ? low - MateMargin : s;
  }
}

int WeightedDraw(const std::int32_t* values, int count, double temperature, TDraw draw) {
  std::int32_t best = ScoreMin;
  for (int i = 0; i < count; ++i) best = std::max(best, values[i]);
  if (best == ScoreMin) return -1;
  std::array<std::int32_t, MaxMoves> weights;
  std::int32_t total = 0;
  for (int i = 0; i < count; ++i) {
    std::int32_t w = 0;
    if (values[i] != ScoreMin) {
      const double behind = static_cast<double>(best) - values[i];
      w = temperature <= 0 ? static_cast<std::int32_t>(FullWeight)
                           : static_cast<std::int32_t>(FullWeight * std::exp(-behind / temperature));
    }
    weights[i] = w;
    total += w;
  }
  std::int32_t at = draw(total);
  for (int i = 0; i < count; ++i) {
    if (at < weights[i]) return i;
    at -= weights[i];
  }
  return -1;  // not reached: at < total
}

std::string LevelledChoice(const TPosition& pos, const TChoiceRequest& request, TChoiceReport& report) {
  if (request.Level >= MaxSkillLevel) {
    std::string answer = BestMove(pos, request.Limits, report);
    if (request.Trace) TraceFullChoice(pos, request);
    return answer;
  }
  std::array<TMove, MaxMoves> moves;
  std::array<std::int32_t, MaxMoves> scores;
  std::array<std::int32_t, MaxMoves> values;
  int count = 0;
  GenMoves(moves, count, pos, goCastling);
  if (count == 0) return "0000";
  if (request.Trace) request.Trace->RootCount = count;
  ScoreRoots(pos, moves.data(), count, request, scores.data(), report);
  WeighedValues(scores.data(), count, values.data());
  const int drawn = WeightedDraw(values.data(), count, LevelTemperature(request.Level), &Random);
  // Nothing legal was scored before the cut: the full choice's fallback
  // answers at once.
  if (drawn < 0) return BestMove(pos, request.Limits, report);
  const int chosen =
      DrawAmongEquals(pos, moves.data(), scores.data(), count, scores[drawn], request.Level, request.Trace);
  report.Score = scores[chosen];
  return MoveToStr(moves[chosen]);
}
