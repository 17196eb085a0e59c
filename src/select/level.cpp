#include "select/level.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "chess/legal.h"
#include "select/fastchoice.h"
#include "select/positional.h"
#include "select/positionalroot.h"

namespace {

// The temperature of each level from 1 to 19, set so that the levels stand
// about equally far apart in Elo: read off the levels ladder played with
// temperatures growing by a fixed factor, whose Elo rose slowly at the hot
// and cool ends and fast in the middle; levels 1 to 3 were then moved once
// more, as the ladder played with this table put most of the rise from
// level 0 to 4 in its last step. Level 1 weighs a lost queen at seven tenths
// of a quiet move, still close to the uniform draw of level 0.
constexpr std::array<double, MaxSkillLevel> Temperatures = {
    0,   2500, 1170, 935, 747, 560, 447, 380, 326, 279, 245,  // levels 0 to 10
    217, 190,  165,  142,  116, 92,  64,  51,  40,             // levels 11 to 19
};
constexpr double PositionalDivisor = 20.0;
constexpr std::int32_t MateMargin = 1500;
// The weight of a move at the best value: weights of 200 moves stay within 31 bits.
constexpr double FullWeight = 1 << 20;

// After a cut, a legal move left unscored that mates at once gets its score:
// the mate test is cheap beside the search, and knows that score exactly.
void ScoreUnscoredMates(const TChoiceInput& input, std::int32_t* scores, TChoiceTrace* trace) {
  for (std::size_t i = 0; i < input.Legal.size(); ++i) {
    if (scores[i] != ScoreMin || !GivesMate(input.Position, input.Legal[i])) continue;
    scores[i] = ScoreMax;
    if (trace != nullptr) trace->Root[i] = {input.Legal[i], ScoreMax, TScoreBound::Exact};
  }
}

// Among the moves of score, a draw weighted by their positional terms, noted
// as candidates in the trace. Returns the index drawn.
int DrawAmongEquals(const TChoiceInput& input, const std::int32_t* scores, std::int32_t score, TRandom& random,
                    TChoiceTrace* trace, int& tied) {
  std::array<int, MaxMoves> index;
  std::array<std::int32_t, MaxMoves> sums;
  TPositionalRoot root;
  int n = 0;
  for (std::size_t i = 0; i < input.Legal.size(); ++i) {
    if (scores[i] != score) continue;
    const TPositionalTerms terms = PositionalTerms(input.Position, input.Legal[i], input.History, root);
    if (trace != nullptr) trace->Candidates[trace->CandidateCount++] = {input.Legal[i], terms};
    index[n] = static_cast<int>(i);
    sums[n++] = terms.Sum();
  }
  tied = n;
  return index[WeightedDraw(sums.data(), n, PositionalTemperature(input.Level), random)];
}

}  // namespace

double LevelTemperature(int level) {
  if (level <= MinSkillLevel) return 0;
  return Temperatures[static_cast<std::size_t>(std::min(level, MaxSkillLevel - 1))];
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

std::int32_t DrawWeights(const std::int32_t* values, int count, double temperature, std::int32_t* weights) {
  std::int32_t best = ScoreMin;
  for (int i = 0; i < count; ++i) best = std::max(best, values[i]);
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
  return total;
}

int WeightedIndex(const std::int32_t* weights, int count, std::int32_t at) {
  for (int i = 0; i < count; ++i) {
    if (at < weights[i]) return i;
    at -= weights[i];
  }
  return -1;
}

int WeightedDraw(const std::int32_t* values, int count, double temperature, TRandom& random) {
  std::array<std::int32_t, MaxMoves> weights;
  const std::int32_t total = DrawWeights(values, count, temperature, weights.data());
  if (total == 0) return -1;
  return WeightedIndex(weights.data(), count, random.Draw(total));
}

std::optional<TMove> LevelledChoice(const TChoiceInput& input, const TSearchLimits& limits, TRandom& random,
                                    TChoiceTrace* trace) {
  const int count = static_cast<int>(input.Legal.size());
  std::array<std::int32_t, MaxMoves> scores;
  std::array<std::int32_t, MaxMoves> values;
  if (!ExactRootScores(input.Position, input.Legal, limits, scores.data(), trace))
    ScoreUnscoredMates(input, scores.data(), trace);
  WeighedValues(scores.data(), count, values.data());
  const int drawn = WeightedDraw(values.data(), count, LevelTemperature(input.Level), random);
  if (drawn < 0) return std::nullopt;
  int tied = 0;
  const int chosen = DrawAmongEquals(input, scores.data(), scores[drawn], random, trace, tied);
  if (trace != nullptr) {
    trace->Chosen = input.Legal[chosen];
    trace->Score = scores[chosen];
    trace->Tied = tied;
  }
  return input.Legal[chosen];
}
