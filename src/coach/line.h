// The line that proves a three-ply score: the move, the other side's reply
// that holds the mover to the score, and the mover's follow-up that reaches
// it. The search gives the scores; the line is read back from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chess/board.h"

struct TProofLine {
  TMove Move = 0;
  TMove Reply = 0;     // 0 when no reply holds the score down (a mate, a stalemate)
  TMove FollowUp = 0;  // 0 when the mover's best answer to Reply changes no material
  std::int32_t Score = 0;
};

// The line of move (legal in pos) whose exact three-ply score is score: the
// reply that holds the mover to score (among several, the firmest one,
// coach/deeper.h), and the follow-up that wins most after it (a capture
// counted with the exchange on its cell played out).
TProofLine ProveScore(const TPosition& pos, TMove move, std::int32_t score);

// The moves of line that are set, from pos on.
std::vector<TMove> LineMoves(const TProofLine& line);

// The SAN of moves played one after another from pos; "..." before the first
// when black plays it. Moves must be legal in turn.
std::string LineSAN(const TPosition& pos, const std::vector<TMove>& moves);
// The same, one SAN per move, without the dots.
std::vector<std::string> LineSANs(const TPosition& pos, const std::vector<TMove>& moves);
