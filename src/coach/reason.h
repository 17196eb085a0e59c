// The reason for a judgement in words, built only from the line that proves
// the score: what the reply takes, what the better move wins, a mate in one.
// Moves are written in SAN, from the position they are played in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "chess/board.h"
#include "coach/line.h"

// "pawn", "knight", "bishop", "rook", "archbishop", "chancellor", "queen",
// "king" for a piece letter of either colour; "" for anything else.
std::string_view PieceName(char piece);

// Material in words, rounded to pawns: "a pawn", "two pawns", "material worth
// 7 pawns"; "less than a pawn" below half a pawn.
std::string AmountText(std::int32_t centipawns);

// Why the move of line (legal in pos) loses: its score is a mate allowed or
// below material (the material before it, for the side to move).
// "allows mate in one: ...Qh4#", "leaves the knight on f6 to be taken: Bxf6",
// "puts the queen on d5 where it is taken: ...exd5", "loses the exchange:
// ...Nxd1", "loses the chancellor for a pawn: ...dxe3 fxe3", "loses a pawn:
// ...Nxe4 Nxe4".
std::string LossReason(const TPosition& pos, const TProofLine& line, std::int32_t material);

// Why a move that wins something itself (own, its line, scores above
// material) is worse than better, the line of the best score: "wins less
// than the better line, which wins the free rook on e5: dxe5; after this
// move ...Rxg1 takes the knight on g1" (the last part when the reply that
// holds the move to its score takes something). A move that takes the very
// piece the better line wins has not missed it: it kept less of it.
std::string SmallerGainReason(const TPosition& pos, const TProofLine& own, const TProofLine& better,
                              std::int32_t material);

// What the best line of pos wins, as a phrase after a verb: "mate in one:
// Qxf7#", "the free pawn on e5: dxe5", "the knight on e5: Nc7+ Kd8 Nxe5",
// "two pawns: ...". Its score must be above material, or a mate.
std::string GainPhrase(const TPosition& pos, const TProofLine& line, std::int32_t material);
