// A whole game judged move by move, and the judgements written into its
// record: a NAG and a comment per move below the best, and each side's
// counts.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "chess/board.h"
#include "coach/explain.h"
#include "pgn/pgn.h"

struct TSideCounts {
  int Inaccuracies = 0;
  int Mistakes = 0;
  int Blunders = 0;
};

struct TGameReview {
  std::vector<TExplanation> Plies;  // one per move, in order
  std::array<TSideCounts, 2> Counts{};  // white, black
};

// Judges every move of the game from start; moves must be legal in turn.
TGameReview ReviewGame(const TPosition& start, std::span<const TMove> moves);

// "1 inaccuracy, 0 mistakes, 2 blunders".
std::string CountsText(const TSideCounts& counts);

// The comment of a move judged below good: "blunder: leaves the knight on
// f6 to be taken: Bxf6. Better: Nd5" (the better move left out when the
// reason starts from it: "inaccuracy: misses the free pawn on e5: Nxe5");
// "" for a best or good move. pos is the position the move was played in.
std::string ReviewComment(const TPosition& pos, const TExplanation& judged);

// Adds the review to game (whose moves are the ones reviewed from start):
// the NAG and comment of each move below good, the counts as a first
// comment and as tags WhiteCoach and BlackCoach, and the Annotator tag.
void AnnotateGame(TPgnGame& game, const TPosition& start, std::span<const TMove> moves, const TGameReview& review);
