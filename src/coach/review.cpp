/*
 * Judges a game move by move and writes the result into its PGN record. ReviewGame explains each
 * move in the position before it and counts its class for the side that played it; AnnotateGame
 * walks the same moves again from start, so review, moves and record must hold the same game.
 */
#include "coach/review.h"

#include <algorithm>

#include "chess/makemove.h"
#include "coach/line.h"

namespace {

// Best and Good moves change no count.
void Count(TSideCounts& counts, TMoveClass moveClass) {
  if (moveClass == TMoveClass::Inaccuracy) ++counts.Inaccuracies;
  if (moveClass == TMoveClass::Mistake) ++counts.Mistakes;
  if (moveClass == TMoveClass::Blunder) ++counts.Blunders;
}

// Only a count of exactly 1 takes the singular: 0 gives "0 mistakes".
std::string Counted(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

TGameReview ReviewGame(const TPosition& start, std::span<const TMove> moves) {
  TGameReview review;
  TPosition pos = start;
  for (const TMove move : moves) {
    review.Plies.push_back(ExplainMove(pos, move));
    // The side is read before MakeMove, while BlackToMove still names the player of move: index 1
    // for black, 0 for white.
    Count(review.Counts[pos.BlackToMove ? 1 : 0], review.Plies.back().Class);
    MakeMove(pos, move);
  }
  return review;
}

std::string CountsText(const TSideCounts& counts) {
  return Counted(counts.Inaccuracies, "inaccuracy", "inaccuracies") + ", " +
         Counted(counts.Mistakes, "mistake", "mistakes") + ", " + Counted(counts.Blunders, "blunder", "blunders");
}

std::string ReviewComment(const TPosition& pos, const TExplanation& judged) {
  if (judged.Class == TMoveClass::Best || judged.Class == TMoveClass::Good) return "";
  std::string text = std::string(ClassName(judged.Class)) + ": " + judged.Reason;
  // The better move, unless the reason already starts from it.
  if (judged.Better != 0 && (judged.Line.empty() || judged.Line.front() != judged.Better))
    text += ". Better: " + LineSANs(pos, {judged.Better}).front();
  return text;
}

void AnnotateGame(TPgnGame& game, const TPosition& start, std::span<const TMove> moves, const TGameReview& review) {
  TPosition pos = start;
  // The loop stops at the shorter of moves and the record's moves, so a shorter record gets marks
  // only up to its end.
  for (std::size_t i = 0; i < moves.size() && i < game.Moves.size(); ++i) {
    const TExplanation& judged = review.Plies[i];
    TPgnMove& move = game.Moves[i];
    const int nag = ClassNag(judged.Class);
    // A move mark the record already has (a ! or ?) gives way to the
    // review's on a move the review marks, and stays on the others.
    if (nag != 0) {
      std::erase_if(move.Nags, [](int n) { return n >= 1 && n <= 6; });
      move.Nags.insert(move.Nags.begin(), nag);
    }
    const std::string comment = ReviewComment(pos, judged);
    if (!comment.empty()) move.Comments.push_back(comment);
    MakeMove(pos, moves[i]);
  }
  const std::string white = CountsText(review.Counts[0]);
  const std::string black = CountsText(review.Counts[1]);
  game.Comments.insert(game.Comments.begin(), "orvane-review: White " + white + "; Black " + black);
  SetTag(game, "Annotator", "orvane-review");
  SetTag(game, "WhiteCoach", white);
  SetTag(game, "BlackCoach", black);
}
