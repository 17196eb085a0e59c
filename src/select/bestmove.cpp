#include "select/bestmove.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

#include "chess/attack.h"
#include "chess/fen.h"
#include "chess/legal.h"
#include "chess/material.h"
#include "chess/movegen.h"
#include "chess/movetype.h"
#include "chess/searchnode.h"
#include "log/format.h"
#include "log/log.h"
#include "select/exchange.h"
#include "select/exchangecache.h"
#include "select/positional.h"
#include "select/random.h"

namespace {

// What the positional stage keeps of the time left: a twentieth, at most
// 10 ms. It takes well under a millisecond even when every move ties.
constexpr int PositionalShare = 20;
constexpr auto PositionalReserve = std::chrono::milliseconds(10);
// On a short clock what a cut leaves to do weighs more: the mate test and
// the exchange fallback over 130 or more root moves take up to about a
// millisecond, and the search notices a limit only at its next poll. So the
// share kept is never below a third of the time left, up to 2 ms of it.
constexpr int CutShare = 3;
constexpr auto CutReserve = std::chrono::milliseconds(2);

// Exchange nodes the choice with nothing scored may count: it answers when
// the search had no time, so it must not take long itself (about a millisecond).
constexpr std::uint32_t FallbackNodes = 1u << 12;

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

// What a legal move keeps at worst without an exchange search (after: the
// node after it): the material, less the moved piece when the other side
// attacks its cell, and less a promotion too on the first and last ranks.
std::int32_t ValueAtWorst(const TSearchNode& after, Cell to) {
  const std::int32_t material = -MoverMaterial(after);
  if (!IsCellAttacked(after.Pos, to, after.Pos.BlackToMove)) return material;
  const bool edge = RankOf(to) == 0 || RankOf(to) == MaxRanks - 1;
  return material - MaterialValue(after.Pos.Board[to]) - (edge ? PromotionGain(Kind::Queen) : 0);
}

// The legal move that keeps the most material once the exchange on its
// target cell is played out (the other side recaptures only where that pays
// it), drawn at random among equals; "0000" when there is none. A castling
// move is judged by the material it leaves: its target is the rook's cell.
// The exchange searches count FallbackNodes at most in all; the moves left
// then are judged at worst, which never rates a move above what it keeps.
std::string ExchangeFallback(const TPosition& pos, TChoiceReport& report) {
  std::array<TMove, MaxMoves> moves;
  std::array<std::int32_t, MaxMoves> upper;
  std::array<std::int32_t, MaxMoves> scores;
  const int count = GenLegalMoves(moves, pos, true);
  if (count == 0) return "0000";
  const TSearchNode root = MakeSearchNode(pos);
  // The material right after a move bounds its value: the other side may
  // leave the exchange alone. Highest bounds first.
  for (int i = 0; i < count; ++i) {
    TSearchNode after = root;
    PlayOnNode(after, moves[i]);
    upper[i] = -MoverMaterial(after);
  }
  SortByScore(moves.data(), upper.data(), count);
  const TExchangeCacheLease lease;
  TSearchContext context;
  context.Cache = lease.Cache();
  std::int32_t best = ScoreMin;
  for (int i = 0; i < count; ++i) {
    TSearchNode after = root;
    PlayOnNode(after, moves[i]);
    const Cell to = MoveTo(moves[i]);
    if (IsCastlingMove(pos, moves[i]) || upper[i] < best) {
      // Exact for castling; below the best for the others, which is all
      // that the choice needs of them.
      scores[i] = upper[i];
    } else if (context.Nodes < FallbackNodes) {
      // Only a move that reaches the best so far needs its exact value; a
      // bound below the best does for the others.
      const std::int32_t beta = best == ScoreMin ? WindowBound : 1 - best;
      scores[i] = -ExchangeValue(after, to, -WindowBound, beta, TLastCapture{}, context);
    } else {
      scores[i] = ValueAtWorst(after, to);
    }
    best = std::max(best, scores[i]);
  }
  SortByScore(moves.data(), scores.data(), count);
  if (LogEnabled()) LogAppend(ScoreListText(moves.data(), scores.data(), count), TLogTag::Trace);
  report.Score = scores[0];
  report.Nodes += context.Nodes;
  return MoveToStr(moves[Random(CountBest(scores.data(), count))]);
}

// A root move (pseudo-legal) that mates at once, or 0: a cut search may not
// have reached it, and no cut may cost a mate in one. Only a move that gives
// check costs more than playing it.
TMove MatingMove(const TPosition& pos, const TMove* moves, int count) {
  for (int i = 0; i < count; ++i)
    if (GivesMate(pos, moves[i]) && !LeavesKingAttacked(pos, moves[i])) return moves[i];
  return 0;
}

// The limits of the tactical stage: the cap and the clock's limit each less
// a share of the time left to them, so that the positional stage still fits
// in before them.
TSearchLimits TacticalLimits(const TSearchLimits& limits) {
  using Clock = TSearchLimits::Clock;
  const Clock::time_point now = Clock::now();
  auto reserve = [now](Clock::time_point deadline) {
    if (deadline == Clock::time_point::max() || deadline <= now) return deadline;
    const Clock::duration left = deadline - now;
    return deadline - std::max<Clock::duration>(std::min<Clock::duration>(left / PositionalShare, PositionalReserve),
                                                std::min<Clock::duration>(left / CutShare, CutReserve));
  };
  TSearchLimits tactical = limits;
  tactical.Deadline = reserve(limits.Deadline);
  tactical.HardDeadline = reserve(limits.HardDeadline);
  return tactical;
}

// The fast search and the positional stage together (FastChoice), then the
// random pick; after a cut, the exchange-weighed fallback when no legal move
// was scored.
std::string ChoiceWithoutLog(const TPosition& pos, const TMove* moves, int count, const TSearchLimits& limits,
                             TChoiceReport& report) {
  std::array<TMove, MaxMoves> chosen;
  TChoice choice;
  const bool complete = FastChoice(pos, moves, count, &PositionalScore, TacticalLimits(limits), chosen.data(), choice);
  report.Nodes = choice.Nodes;
  report.Score = choice.Score;
  if (!complete) {
    LogAppend(Format(" ** Search cut after %d of %d root moves", choice.Decided, count), TLogTag::Note);
    if (const TMove mate = MatingMove(pos, moves, count)) {
      report.Score = ScoreMax;
      return MoveToStr(mate);
    }
    if (choice.Count == 0 || choice.Score == ScoreMin) return ExchangeFallback(pos, report);
  }
  return MoveToStr(chosen[Random(choice.Count)]);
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
  TChoiceReport report;
  return BestMove(pos, mode, limits, report);
}

std::string BestMove(const TPosition& pos, const TSearchLimits& limits, TChoiceReport& report) {
  return BestMove(pos, GetSearchMode(), limits, report);
}

std::string BestMove(const TPosition& pos, TSearchMode mode, const TSearchLimits& limits, TChoiceReport& report) {
  if (LogEnabled()) LogAppend(BoardText(pos), TLogTag::Trace);
  std::array<TMove, MaxMoves> moves;
  std::array<std::int32_t, MaxMoves> scores;
  std::array<bool, MaxMoves> complete;
  int count = 0;
  GenMoves(moves, count, pos, goCastling);
  if (count == 0) return "0000";
  // The log shows every root move's score, which only the staged way below
  // computes; otherwise both ways draw from the same moves.
  if (mode == TSearchMode::Fast && !LogEnabled()) return ChoiceWithoutLog(pos, moves.data(), count, limits, report);

  if (!TacticalScores(pos, moves.data(), scores.data(), complete.data(), count, mode, TacticalLimits(limits))) {
    if (const TMove mate = MatingMove(pos, moves.data(), count)) {
      report.Score = ScoreMax;
      return MoveToStr(mate);
    }
    // Cut: choose among the moves scored so far. A move that leaves the own
    // king capturable scores ScoreMin; when nothing better was scored, no
    // legal move was.
    const int scored = KeepMarked(moves.data(), scores.data(), complete.data(), count);
    SortByScore(moves.data(), scores.data(), scored);
    LogAppend(Format(" ** Search cut after %d of %d root moves", scored, count), TLogTag::Note);
    if (scored == 0 || scores[0] == ScoreMin) return ExchangeFallback(pos, report);
    count = scored;
  } else {
    SortByScore(moves.data(), scores.data(), count);
  }
  // Only the leading scores are exact: the fast search stops at a bound for
  // the moves below the best.
  if (LogEnabled()) LogAppend(ScoreListText(moves.data(), scores.data(), count), TLogTag::Trace);
  report.Score = scores[0];
  count = CountBest(scores.data(), count);

  for (int i = 0; i < count; ++i) scores[i] = PositionalScore(pos, moves[i]);
  SortByScore(moves.data(), scores.data(), count);
  if (LogEnabled()) LogAppend(ScoreListText(moves.data(), scores.data(), count), TLogTag::Trace);
  count = CountBest(scores.data(), count);

  return MoveToStr(moves[Random(count)]);
}
