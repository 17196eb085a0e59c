/*
 * Answers the coach's three questions as JSON text. Each answer first replays the variant, set-up
 * and moves through the rules query, returning {"ok":false} with its error when refused, then
 * reads its position from a FEN that query gives back. Every move is written by MoveFields, which
 * needs the position the move is played in, so each writer walks a copy of the position forward in
 * step with the moves it writes.
 */
#include "coach/request.h"

#include <vector>

#include "chess/fen.h"
#include "chess/makemove.h"
#include "chess/notation.h"
#include "coach/explain.h"
#include "coach/line.h"
#include "coach/review.h"
#include "log/format.h"
#include "rules/rulesquery.h"
#include "select/score.h"

namespace {

// What the JSON writes for a mate in one, given or allowed.
constexpr std::int32_t MateScore = 100000;

// ScoreMax, a mate given, becomes 100000; ScoreMin + 1 (a mate allowed) or anything lower becomes
// -100000; every other score is written as it is, in centipawns.
std::string JsonScore(std::int32_t score) {
  if (score == ScoreMax) return std::to_string(MateScore);
  if (score <= ScoreMin + 1) return std::to_string(-MateScore);
  return std::to_string(score);
}

// "move":…,"san":… of move, a legal move of pos: the interface notation and SAN.
std::string MoveFields(const TPosition& pos, TMove move, std::string_view variant) {
  return R"("move":)" + JsonString(OutputMove(pos, move, variant)) + R"(,"san":)" +
         JsonString(LineSANs(pos, {move}).front());
}

// The moves of line from pos as [{"move","san"}].
std::string JsonLine(const TPosition& pos, const std::vector<TMove>& line, std::string_view variant) {
  std::string out = "[";
  TPosition at = pos;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // A move's notation and SAN depend on the position it is played from, so the copy is advanced
    // only after the move is written.
    out += (i > 0 ? ",{" : "{") + MoveFields(at, line[i], variant) + "}";
    MakeMove(at, line[i]);
  }
  return out + "]";
}

// {"move","san","score","reason","line"} of an explanation of pos's move.
std::string JsonExplained(const TPosition& pos, const TExplanation& explained, std::string_view variant) {
  return "{" + MoveFields(pos, explained.Move, variant) + R"(,"score":)" + JsonScore(explained.Score) +
         R"(,"reason":)" + JsonString(explained.Reason) + R"(,"line":)" + JsonLine(pos, explained.Line, variant) + "}";
}

std::string JsonCounts(const TSideCounts& counts) {
  return R"({"inaccuracies":)" + std::to_string(counts.Inaccuracies) + R"(,"mistakes":)" +
         std::to_string(counts.Mistakes) + R"(,"blunders":)" + std::to_string(counts.Blunders) + "}";
}

std::string JsonPly(const TPosition& pos, const TExplanation& judged, int ply, std::string_view variant) {
  const std::string better = judged.Better == 0 ? "null" : "{" + MoveFields(pos, judged.Better, variant) + "}";
  return R"({"ply":)" + std::to_string(ply) + "," + MoveFields(pos, judged.Move, variant) + R"(,"class":)" +
         JsonString(ClassName(judged.Class)) + R"(,"score":)" + JsonScore(judged.Score) + R"(,"bestScore":)" +
         JsonScore(judged.BestScore) + R"(,"better":)" + better + R"(,"reason":)" + JsonString(judged.Reason) +
         R"(,"line":)" + JsonLine(pos, judged.Line, variant) + "}";
}

std::string Refused(const std::string& error) { return R"({"ok":false,"error":)" + JsonString(error) + "}"; }

}  // namespace

std::string ReviewAnswer(std::string_view variant, std::string_view fen, std::span<const std::string> moves) {
  const TRulesAnswer game = AnswerRulesQuery(variant, fen, moves);
  if (!game.Ok) return Refused(game.Error);
  // Fens.front() is the set-up before any move: the review and the loop below both start from it.
  const TPosition start = PositionFromFEN(game.Fens.front());
  const std::vector<TMove>& played = game.Played;
  const TGameReview review = ReviewGame(start, played);
  std::string plies = "[";
  TPosition pos = start;
  for (std::size_t i = 0; i < played.size(); ++i) {
    plies += (i > 0 ? "," : "") + JsonPly(pos, review.Plies[i], static_cast<int>(i) + 1, variant);
    // pos follows the game so that each ply is written from the position it was played in.
    MakeMove(pos, played[i]);
  }
  return R"({"ok":true,"plies":)" + plies + R"(],"counts":{"white":)" + JsonCounts(review.Counts[0]) +
         R"(,"black":)" + JsonCounts(review.Counts[1]) + "}}";
}

std::string HintAnswer(std::string_view variant, std::string_view fen, std::span<const std::string> moves) {
  const TRulesAnswer game = AnswerRulesQuery(variant, fen, moves);
  if (!game.Ok) return Refused(game.Error);
  // game.Fen is the position after all the moves, the one the hint is for.
  const TPosition pos = PositionFromFEN(game.Fen);
  const std::optional<TExplanation> hint = ExplainHint(pos);
  if (!hint) return R"({"ok":true,"move":null})";
  // The explained object starts with "{"; substr(1) drops it so that its fields follow "ok":true,
  // inside the same object.
  return R"({"ok":true,)" + JsonExplained(pos, *hint, variant).substr(1);
}

std::string ThreatAnswer(std::string_view variant, std::string_view fen, std::span<const std::string> moves) {
  const TRulesAnswer game = AnswerRulesQuery(variant, fen, moves);
  if (!game.Ok) return Refused(game.Error);
  TPosition pos = PositionFromFEN(game.Fen);
  const std::optional<TExplanation> threat = ExplainThreat(pos);
  if (!threat) return R"({"ok":true,"threat":null})";
  // The threat is a move of the side not to move, so a null move hands that side the turn before
  // its move and line are written.
  PlayNullMove(pos);
  return R"({"ok":true,"threat":)" + JsonExplained(pos, *threat, variant) + "}";
}
