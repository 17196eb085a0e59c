// How a move compares with the best one: the exact three-ply scores of the
// move played and of the move orvane plays at full strength, and the class
// that the difference falls in.
#pragma once

#include <cstdint>
#include <string_view>

#include "chess/board.h"
#include "chess/movelist.h"

// The words lichess uses, from the best move down.
enum class TMoveClass { Best, Good, Inaccuracy, Mistake, Blunder };

// The scores are material after three plies, a pawn 100, so a difference
// below a pawn is only a bishop for a knight: the move is good. A pawn is an
// inaccuracy; the exchange (a rook for a bishop, 175) or two pawns a
// mistake; a minor piece or more a blunder. Held against fairy-stockfish
// (doc/coach.md), blunders this size are real losses nine times in ten, and
// mistakes from the exchange up catch most moves that lose three pawns.
constexpr std::int32_t InaccuracyLoss = 100;
constexpr std::int32_t MistakeLoss = 150;
constexpr std::int32_t BlunderLoss = 300;
// A side still ten pawns up after its move, or ten pawns down even after the
// best one, loses nothing short of a mate that changes the game: a larger
// loss there counts as an inaccuracy. Games between unequal levels are
// mostly decided long before they end, and there fairy-stockfish sees most
// of the lost material as no loss at all.
constexpr std::int32_t DecidedMargin = 1000;

// The class of a move scoring score where the best scores best (both for
// the side to move, as the search gives them: ScoreMax a mate, ScoreMin + 1
// a mate allowed). A missed mate in one and an allowed one are blunders,
// decided position or not.
TMoveClass ClassOf(std::int32_t best, std::int32_t score);

// "best", "good", "inaccuracy", "mistake", "blunder".
std::string_view ClassName(TMoveClass moveClass);
// The class's PGN NAG number: 0, 0, 6 (?!), 2 (?), 4 (??).
int ClassNag(TMoveClass moveClass);

// What the search says about one position.
struct TJudgement {
  TMoveList Legal;           // castling as king onto rook
  TMove Best = 0;            // the move orvane plays at full strength
  std::int32_t BestScore = 0;
  std::int32_t Material = 0;  // the material now, for the side to move
  // Every move proved to score BestScore (Best among them), and the moves the
  // choice left unproved at it: their positional terms lost the tie-break
  // before their score was settled, so they score BestScore or less. Both
  // in the order of Legal.
  TMoveList Tied;
  TMoveList MayTie;
};

// Searches pos (which must have a legal move) once: its legal moves and
// orvane's full-strength choice with its score. The choice is drawn with a
// fixed seed, so that a review reads the same each time.
TJudgement JudgePosition(const TPosition& pos);

// The exact three-ply score of move, a legal move of judged's position.
std::int32_t MoveScore(const TPosition& pos, const TJudgement& judged, TMove move);

// Every legal move of judged's position that scores BestScore, in the order
// of Legal: the tied ones, and those of MayTie that a search proves tied.
TMoveList BestMoves(const TPosition& pos, const TJudgement& judged);
