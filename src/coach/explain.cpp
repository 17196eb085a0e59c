#include "coach/explain.h"

#include <vector>

#include "chess/movetype.h"
#include "chess/notation.h"
#include "coach/deeper.h"
#include "coach/line.h"
#include "coach/reason.h"
#include "select/score.h"

namespace {

// More moves tied for the best score than this are no tactic worth naming
// one of: orvane's own choice among them stands.
constexpr int MaxTiedBest = 16;

// The move a missed gain is shown with: among the moves of the best score,
// the firmest one (coach/deeper.h); orvane's own move when many tie.
TMove WinningMove(const TPosition& pos, const TJudgement& judged) {
  if (judged.Tied.Size() > MaxTiedBest) return judged.Best;
  const TMoveList tied = BestMoves(pos, judged);
  return tied.Size() > MaxTiedBest ? judged.Best : FirmestMove(pos, tied, judged.Best);
}

// Whether move takes a piece or promotes: it wins something at once, so it
// has not missed everything the better line wins.
bool TakesSomething(const TPosition& pos, TMove move) {
  return CapturedPiece(pos, move) != EmptyCell || IsEnPassantCapture(pos, move) || MoveKind(move) != Kind::None;
}

// Why move (scoring score, below the best) is worse: the material it loses
// (line set to its own line), or else what the better move would have won
// (line set to the better move's), and when the move wins something itself
// (it takes or promotes, or scores above the material), that it wins less.
std::string WhyWorse(const TPosition& pos, const TJudgement& judged, TMove move, std::int32_t score,
                     TProofLine& line) {
  if (judged.BestScore == ScoreMax || score >= judged.Material) {
    line = ProveScore(pos, WinningMove(pos, judged), judged.BestScore);
    if (judged.BestScore != ScoreMax && (score > judged.Material || TakesSomething(pos, move)))
      return SmallerGainReason(pos, ProveScore(pos, move, score), line, judged.Material);
    return "misses " + GainPhrase(pos, line, judged.Material);
  }
  line = ProveScore(pos, move, score);
  return LossReason(pos, line, judged.Material);
}

}  // namespace

TExplanation ExplainMove(const TPosition& pos, const TJudgement& judged, TMove move) {
  TExplanation out{.Move = move, .BestScore = judged.BestScore};
  out.Score = MoveScore(pos, judged, move);
  out.Class = ClassOf(judged.BestScore, out.Score);
  if (out.Class == TMoveClass::Best) return out;
  out.Better = judged.Best;
  // Less than a pawn is not worth a sentence.
  if (out.Class == TMoveClass::Good) return out;
  TProofLine line;
  out.Reason = WhyWorse(pos, judged, move, out.Score, line);
  if (line.Move != move) out.Better = line.Move;
  out.Line = LineMoves(line);
  return out;
}

TExplanation ExplainMove(const TPosition& pos, TMove move) { return ExplainMove(pos, JudgePosition(pos), move); }

std::optional<TExplanation> ExplainHint(const TPosition& pos) {
  const TJudgement judged = JudgePosition(pos);
  if (judged.Legal.Empty()) return std::nullopt;
  TExplanation out{.Move = judged.Best, .Score = judged.BestScore, .BestScore = judged.BestScore};
  const TProofLine line = ProveScore(pos, judged.Best, judged.BestScore);
  out.Line = LineMoves(line);
  if (judged.BestScore == ScoreMax) {
    out.Reason = "mates in one: " + LineSAN(pos, out.Line);
  } else if (judged.BestScore > judged.Material) {
    out.Reason = "wins " + GainPhrase(pos, line, judged.Material);
  } else if (judged.BestScore < judged.Material) {
    out.Reason = "every move loses something; this one least, as it " + LossReason(pos, line, judged.Material);
  } else if (const std::optional<TExplanation> threat = ExplainThreat(pos)) {
    TPosition passed = pos;
    PlayNullMove(passed);
    out.Reason = "parries the threat " + LineSAN(passed, {threat->Move});
  } else {
    out.Reason = "no move wins material within three plies: the best placed of the moves that keep it";
  }
  return out;
}

std::optional<TExplanation> ExplainThreat(const TPosition& pos) {
  TPosition passed = pos;
  if (!PlayNullMove(passed)) return std::nullopt;
  const TJudgement judged = JudgePosition(passed);
  if (judged.Legal.Empty() || (judged.BestScore != ScoreMax && judged.BestScore <= judged.Material))
    return std::nullopt;
  TExplanation out{.Move = judged.Best, .Score = judged.BestScore, .BestScore = judged.BestScore};
  const TProofLine line = ProveScore(passed, judged.Best, judged.BestScore);
  out.Line = LineMoves(line);
  out.Reason = judged.BestScore == ScoreMax ? "threatens mate in one: " + LineSAN(passed, out.Line)
                                            : "threatens to win " + GainPhrase(passed, line, judged.Material);
  return out;
}
