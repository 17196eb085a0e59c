#include "select/bestmove.h"

#include <array>
#include <chrono>
#include <utility>

#include "chess/fen.h"
#include "chess/legal.h"
#include "chess/makemove.h"
#include "chess/movegen.h"
#include "log/format.h"
#include "log/log.h"
#include "select/positional.h"
#include "select/random.h"

namespace {

constexpr auto PositionalReserve = std::chrono::milliseconds(10);

// Keeps the entries whose flag is set, in their order; returns their number.
int KeepMarked(TMove* moves, std::int32_t* scores, const bool* keep, int count) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    if (!keep[i]) continue;
    moves[n] = moves[i];
    scores[n] = scores[i];
    ++n;
  }
  return n;
}

// The legal move that leaves the most material for the mover (one ply, no
// replies), drawn at random among equals; "0000" when there is none.
std::string MaterialAfterOnePly(const TPosition& pos) {
  std::array<TMove, MaxMoves> moves;
  std::array<std::int32_t, MaxMoves> scores;
  const int count = GenLegalMoves(moves, pos, true);
  if (count == 0) return "0000";
  for (int i = 0; i < count; ++i) {
    TPosition after = pos;
    MakeMove(after, moves[i]);
    scores[i] = -MaterialBalance(after);
  }
  SortByScore(moves.data(), scores.data(), count);
  return MoveToStr(moves[Random(CountBest(scores.data(), count))]);
}

}  // namespace

void SortByScore(TMove* moves, std::int32_t* scores, int count) {
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (int i = 0; i + 1 < count; ++i) {
      if (scores[i + 1] > scores[i]) {
        std::swap(scores[i], scores[i + 1]);
        std::swap(moves[i], moves[i + 1]);
        exchanged = true;
      }
    }
  }
}

int CountBest(const std::int32_t* scores, int count) {
  int n = 1;
  while (n < count && scores[n] == scores[0]) ++n;
  return n;
}

std::string ScoreListText(const TMove* moves, const std::int32_t* scores, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += Format("%s %d ", MoveToStr(moves[i]).c_str(), scores[i]);
  return text;
}

std::string BestMove(const TPosition& pos) { return BestMove(pos, GetSearchMode(), TSearchLimits{}); }
std::string BestMove(const TPosition& pos, TSearchMode mode) { return BestMove(pos, mode, TSearchLimits{}); }
std::string BestMove(const TPosition& pos, const TSearchLimits& limits) {
  return BestMove(pos, GetSearchMode(), limits);
}

std::string BestMove(const TPosition& pos, TSearchMode mode, const TSearchLimits& limits) {
  if (LogEnabled()) LogAppend(BoardText(pos), TLogTag::Trace);
  std::array<TMove, MaxMoves> moves;
  std::array<std::int32_t, MaxMoves> scores;
  std::array<bool, MaxMoves> complete;
  int count = 0;
  GenMoves(moves, count, pos, goCastling);
  if (count == 0) return "0000";

  // The search ends a little before the deadline, so that the positional
  // stage still fits in: the answer is due by the deadline.
  TSearchLimits tacticalLimits = limits;
  if (limits.Deadline != TSearchLimits::Clock::time_point::max()) tacticalLimits.Deadline -= PositionalReserve;
  if (!TacticalScores(pos, moves.data(), scores.data(), complete.data(), count, mode, tacticalLimits)) {
    // Cut: choose among the moves scored so far. A move that leaves the own
    // king capturable scores ScoreMin; when nothing better was scored, no
    // legal move was.
    const int scored = KeepMarked(moves.data(), scores.data(), complete.data(), count);
    SortByScore(moves.data(), scores.data(), scored);
    LogAppend(Format(" ** Search cut after %d of %d root moves", scored, count), TLogTag::Note);
    if (scored == 0 || scores[0] == ScoreMin) return MaterialAfterOnePly(pos);
    count = scored;
  } else {
    SortByScore(moves.data(), scores.data(), count);
  }
  // Only the leading scores are exact: the fast search stops at a bound for
  // the moves below the best.
  if (LogEnabled()) LogAppend(ScoreListText(moves.data(), scores.data(), count), TLogTag::Trace);
  count = CountBest(scores.data(), count);

  for (int i = 0; i < count; ++i) scores[i] = PositionalScore(pos, moves[i]);
  SortByScore(moves.data(), scores.data(), count);
  if (LogEnabled()) LogAppend(ScoreListText(moves.data(), scores.data(), count), TLogTag::Trace);
  count = CountBest(scores.data(), count);

  return MoveToStr(moves[Random(count)]);
}
