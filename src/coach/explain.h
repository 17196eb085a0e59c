// The coach: for a position and a move, how good the move is, the better
// move, and why, in words built from the line the three-ply search proves.
// The hint (orvane's own move and why) and the threat (what the other side
// would play if it were its turn) are the same explainer asked otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chess/board.h"
#include "coach/judge.h"

struct TExplanation {
  TMoveClass Class = TMoveClass::Best;
  TMove Move = 0;    // the move judged (the hint's or the threat's move)
  // A move that scores more than Move (orvane's full-strength move, or the
  // one the reason shows winning), else 0.
  TMove Better = 0;
  std::int32_t Score = 0;      // three-ply scores for the side to move
  std::int32_t BestScore = 0;
  std::string Reason{};     // in words with SAN; empty when there is nothing to say
  std::vector<TMove> Line{};  // the moves the reason rests on, from the position judged
};

// The judgement of move, a legal move of pos: the class, and for a move
// below the best, the better move, and from an inaccuracy on the reason:
// what the reply takes when
// the move loses material ("leaves the knight on f6 to be taken: Bxf6"),
// else what the better move would have won ("misses the free pawn on e5:
// dxe5"). judged must come from JudgePosition(pos).
TExplanation ExplainMove(const TPosition& pos, const TJudgement& judged, TMove move);
TExplanation ExplainMove(const TPosition& pos, TMove move);

// The move orvane plays at full strength and why ("wins the free pawn on
// e5: dxe5", "mates in one: Qxf7#", "parries the threat ...Bxf6"); nothing
// when pos has no legal move.
std::optional<TExplanation> ExplainHint(const TPosition& pos);

// What the other side threatens: its best move were it its turn now (the
// side to move passing), with the reason ("threatens mate in one: ...Qh4#",
// "threatens to win the knight on f6: ...Bxf6"). Nothing when the side to
// move is in check, the other side would have no move, or no move of it
// wins material or mates within three plies.
std::optional<TExplanation> ExplainThreat(const TPosition& pos);
