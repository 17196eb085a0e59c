// Skill levels below 20: a weaker player, not a noisy one. The move is drawn
// among the legal moves weighted by their exact three-ply scores, the lower
// the level the hotter the draw, so that a lost pawn stays likelier than a
// lost queen and a mate in one is missed only at low levels. Among moves of
// one score the positional terms weigh the same way.
#pragma once

#include <cstdint>
#include <string>

#include "chess/board.h"
#include "select/choicereport.h"

// A uniform draw in 0..n-1 (n > 0): the process-wide Random in the programs.
using TDraw = int (*)(int n);

// How much a score below the best counts against a move at level (0..19),
// in centipawns: the weight is exp(-(best - score) / temperature). It grows
// by the same factor at each level down, from 34 at level 19; level 0 and
// below weigh every move alike (0 is returned for them).
double LevelTemperature(int level);
// The temperature of the positional terms at level, a twentieth of the
// tactical one: a term counts a few points where a pawn counts 100.
double PositionalTemperature(int level);

// The values scores[0..count) are weighed by, into values: a mate counts
// fifteen pawns above the best other score, a move the other side mates
// after fifteen pawns below the worst other score, so that low levels miss a
// mate in one often, middle ones seldom and high ones never; a move that leaves the own
// king capturable stays ScoreMin (never drawn); other scores stay as they are.
void WeighedValues(const std::int32_t* scores, int count, std::int32_t* values);

// Draws an index of values[0..count) with weight exp((value - best) /
// temperature), ScoreMin values never (their weight is 0); every other value
// alike when temperature is 0. Weights are whole numbers, so that a seed
// replays the draw on every platform. Returns -1 when no value can be drawn.
int WeightedDraw(const std::int32_t* values, int count, double temperature, TDraw draw);

// The choice of orvane at request.Level: the full choice (BestMove) at 20;
// below it, the exact score of every root move under request.Limits, a draw
// weighted by those scores, and among the moves of the drawn score a second
// draw weighted by their positional terms. When the limits cut the scoring,
// the draw is among the moves scored so far (the full choice's fallback when
// no legal move was). Fills report, and request.Trace when given.
std::string LevelledChoice(const TPosition& pos, const TChoiceRequest& request, TChoiceReport& report);
