#include "select/bestmove.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

#include "chess/fen.h"
#include "chess/legal.h"
#include "chess/makemove.h"
#include "chess/movegen.h"
#include "chess/movetype.h"
#include "chess/searchnode.h"
#include "log/format.h"
#include "log/log.h"
#include "select/exchange.h"
#include "select/positional.h"
#include "select/random.h"

namespace {

// What the positional stage keeps of the time left: a twentieth, at most
// 10 ms. It takes well under a millisecond even when every move ties.
constexpr int PositionalShare = 20;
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

// The legal move that keeps the most material once the exchange on its
// target cell is played out (the other side recaptures only where that pays
// it), drawn at random among equals; "0000" when there is none. A castling
// move is judged by the material it leaves: its target is the rook's cell.
std::string ExchangeFallback(const TPosition& pos) {
  std::array<TMove, MaxMoves> moves;
  std::array<std::int32_t, MaxMoves> scores;
  const int count = GenLegalMoves(moves, pos, true);
  if (count == 0) return "0000";
  TSearchContext context;
  context.Cache = ThreadExchangeCache();
  const TSearchNode root = MakeSearchNode(pos);
  std::int32_t best = ScoreMin;
  for (int i = 0; i < count; ++i) {
    TSearchNode after = root;
    PlayOnNode(after, moves[i]);
    if (IsCastlingMove(pos, moves[i])) {
      scores[i] = -MoverMaterial(after);
    } else {
      // Only a move that reaches the best so far needs its exact value; a
      // bound below the best does for the others, and is far cheaper on a
      // crowded cell.
      const std::int32_t beta = best == ScoreMin ? WindowBound : 1 - best;
      scores[i] = -ExchangeValue(after, MoveTo(moves[i]), -WindowBound, beta, TLastCapture{}, context);
    }
    best = std::max(best, scores[i]);
  }
  SortByScore(moves.data(), scores.data(), count);
  if (LogEnabled()) LogAppend(ScoreListText(moves.data(), scores.data(), count), TLogTag::Trace);
  return MoveToStr(moves[Random(CountBest(scores.data(), count))]);
}

// The limits of the tactical stage: the cap and the clock's limit each less
// a share of the time left to them, so that the positional stage still fits
// in before them.
TSearchLimits TacticalLimits(const TSearchLimits& limits) {
  using Clock = TSearchLimits::Clock;
  const Clock::time_point now = Clock::now();
  auto reserve = [now](Clock::time_point deadline) {
    if (deadline == Clock::time_point::max() || deadline <= now) return deadline;
    return deadline - std::min<Clock::duration>((deadline - now) / PositionalShare, PositionalReserve);
  };
  TSearchLimits tactical = limits;
  tactical.Deadline = reserve(limits.Deadline);
  tactical.HardDeadline = reserve(limits.HardDeadline);
  return tactical;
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

  if (!TacticalScores(pos, moves.data(), scores.data(), complete.data(), count, mode, TacticalLimits(limits))) {
    // Cut: choose among the moves scored so far. A move that leaves the own
    // king capturable scores ScoreMin; when nothing better was scored, no
    // legal move was.
    const int scored = KeepMarked(moves.data(), scores.data(), complete.data(), count);
    SortByScore(moves.data(), scores.data(), scored);
    LogAppend(Format(" ** Search cut after %d of %d root moves", scored, count), TLogTag::Note);
    if (scored == 0 || scores[0] == ScoreMin) return ExchangeFallback(pos);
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
