// Skill levels below 20: a weaker player, not a noisy one. The move is drawn
// among the legal moves weighted by their exact three-ply scores, the lower
// the level the hotter the draw, so that a lost pawn stays likelier than a
// lost queen and a mate in one is missed only at low levels. Among moves of
// one score the positional terms weigh the same way.
#pragma once

#include <cstdint>
#include <optional>

#include "chess/board.h"
#include "select/choiceinput.h"
#include "select/choicetrace.h"
#include "select/random.h"
#include "select/searchlimits.h"

// How much a score below the best counts against a move at level (0..19),
// in centipawns: the weight is exp(-(best - score) / temperature). It grows
// at each level down, from 40 at level 19 to 2500 at level 1, in steps set
// for about equal Elo; level 0 and below weigh every move alike (0 is
// returned for them). Levels above 19 get level 19's.
double LevelTemperature(int level);
// The temperature of the positional terms at level, a twentieth of the
// tactical one: a term counts a few points where a pawn counts 100.
double PositionalTemperature(int level);

// The values scores[0..count) are weighed by, into values: a mate counts
// fifteen pawns above the best other score, a move the other side mates
// after fifteen pawns below the worst other score, so that low levels miss a
// mate in one often, middle ones seldom and high ones never; a move that
// leaves the own king capturable stays ScoreMin (never drawn); other scores
// stay as they are.
void WeighedValues(const std::int32_t* scores, int count, std::int32_t* values);

// The weights of values[0..count) into weights, exp((value - best) /
// temperature) as whole numbers (2^20 at the best), so that a seed replays
// the draw on every platform; ScoreMin values weigh 0, every other value
// alike when temperature is 0. Returns their total (0 when every value is
// ScoreMin).
std::int32_t DrawWeights(const std::int32_t* values, int count, double temperature, std::int32_t* weights);
// The index that at (0 <= at < the weights' total) falls on, walking the
// weights in order; -1 when at is past them.
int WeightedIndex(const std::int32_t* weights, int count, std::int32_t at);
// An index of values[0..count) drawn with their weights: one draw from
// random, none when nothing can be drawn (then -1).
int WeightedDraw(const std::int32_t* values, int count, double temperature, TRandom& random);

// The choice at input.Level (below MaxSkillLevel) under limits (the tactical
// share of input.Limits): the exact score of every legal move, a draw
// weighted by those scores, and among the moves of the drawn score a second
// draw weighted by their positional terms. When the limits cut the scoring,
// the draw is among the moves scored so far, a move that mates at once
// counted with its score; nothing when no legal move was scored (the caller
// then falls back). With a trace (cleared by the caller), fills the root
// scores, the nodes, the cut, the candidates of the second draw and the
// choice.
std::optional<TMove> LevelledChoice(const TChoiceInput& input, const TSearchLimits& limits, TRandom& random,
                                    TChoiceTrace* trace);
