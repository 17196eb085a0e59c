// Choosing among moves the three plies cannot tell apart: the reply that
// refutes a move, and the move that wins, each picked among those of equal
// three-ply score by looking one ply further with the same search. What the
// sentence then names is more often what a deeper search plays.
#pragma once

#include <cstdint>

#include "chess/board.h"
#include "chess/movelist.h"

// What a move of the side to move in pos is worth to it, as the three-ply
// search counts its last ply: a capture with the exchange on its cell played
// out, else material (the material now, for the side to move) with what a
// promotion or an en-passant capture adds.
std::int32_t FollowUpValue(const TPosition& pos, TMove move, std::int32_t material);

// The mover's value after its move and the other side's reply (pos, the
// mover to move), as the three-ply search counts it: ScoreMin + 1 when it is
// mated, else the best of keeping the material (with a quiet move open) and
// of each capture or promotion, a capture with the exchange on its cell
// played out.
std::int32_t FollowUpScore(const TPosition& pos);

// Among the replies of the other side in after (the position after move,
// the other side to move) that hold the mover to score, the one orvane
// plays for the other side at full strength (its three plies, then its
// positional terms); fallback when no reply is found to hold it (fallback
// may be 0).
TMove FirmestReply(const TPosition& after, std::int32_t score, TMove fallback);

// Among moves (legal in pos, each scoring best over three plies), one whose
// worst reply leaves the most over the other side's three plies, orvane's
// full-strength choice among several; fallback when moves is empty.
TMove FirmestMove(const TPosition& pos, const TMoveList& moves, TMove fallback);
