// The move choice under limits: the grace that every search gets before it
// honours the cap or a stop request, the clock's hard limit, and the choice
// when the limits cut the search before any root move was scored.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "chess/legal.h"
#include "chess/makemove.h"
#include "chess/movetype.h"
#include "select/choice.h"
#include "select/random.h"
#include "select/rootsearch.h"
#include "select/select_support.h"

namespace {

using Clock = TSearchLimits::Clock;

struct TBenchBoard {
  std::string Name;
  std::string Fen;
  bool Crowded;
};

std::vector<TBenchBoard> BenchBoards() {
  std::ifstream in(std::string(ORVANE_SOURCE_DIR) + "/tests/data/bench_positions.txt");
  std::vector<TBenchBoard> boards;
  bool crowded = false;
  for (std::string line; std::getline(in, line);) {
    if (line == "[crowded]") crowded = true;
    const std::size_t semicolon = line.find(';');
    if (line.empty() || line[0] == '#' || semicolon == std::string::npos) continue;
    boards.push_back({line.substr(0, semicolon), line.substr(semicolon + 1), crowded});
  }
  return boards;
}

// The moves the choice drew its answer from, as its trace shows them: the
// candidates of the best positional sum among those of the best tactical
// score (the trace keeps the candidates that were scored, and the chosen
// move's tactical score). Empty after the fallback.
std::set<std::string> Candidates(const TChoiceTrace& trace) {
  std::set<std::string> moves;
  if (trace.Fallback) return moves;
  std::int32_t best = ScoreMin;
  auto tied = [&](TMove move) {
    for (int i = 0; i < trace.RootCount; ++i)
      if (trace.Root[i].Move == move) return trace.Root[i].Bound == TScoreBound::Exact && trace.Root[i].Score == trace.Score;
    return false;
  };
  for (int i = 0; i < trace.CandidateCount; ++i)
    if (tied(trace.Candidates[i].Move)) best = std::max(best, trace.Candidates[i].Terms.Sum());
  for (int i = 0; i < trace.CandidateCount; ++i)
    if (tied(trace.Candidates[i].Move) && trace.Candidates[i].Terms.Sum() == best)
      moves.insert(MoveToStr(trace.Candidates[i].Move));
  return moves;
}

TEST(SearchLimits, TheGraceComesBeforeTheCapAndTheStopButNotBeforeTheClock) {
  // A middlegame whose exact search counts about two thousand nodes, and a
  // board whose search takes seconds.
  const char* const ordinary = "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";
  const char* const crowded =
      "kqqqqQqQqQ/qqQqqqQ2Q/QqQqQqqQqq/QqQQQQQQQq/qqqqQQQQqq/qQQqqqqQQq/qQqQQQQqQQ/QQQqQqqQQK b - - 0 1";
  const std::atomic<bool> stopped{true};
  const Clock::time_point past = Clock::now() - std::chrono::seconds(1);
  struct TCase {
    const char* Fen;
    const char* What;
    TSearchLimits Limits;
    bool Complete;
  };
  const TCase cases[] = {
      {ordinary, "stop requested", {.Stop = &stopped}, true},
      {ordinary, "cap passed", {.Deadline = past}, true},
      {ordinary, "stop requested, no grace", {.Stop = &stopped, .GraceNodes = 0}, false},
      {ordinary, "cap passed, no grace", {.Deadline = past, .GraceNodes = 0}, false},
      {ordinary, "clock's limit passed", {.HardDeadline = past}, false},
      {crowded, "stop requested", {.Stop = &stopped}, false},
  };
  const auto trace = std::make_unique<TChoiceTrace>();
  for (const TCase& c : cases) {
    const TPosition pos = Fen(c.Fen);
    TRandom random;
    Choose(pos, random, trace.get(), {}, c.Limits);
    const int count = trace->RootCount;
    EXPECT_EQ(!trace->Cut, c.Complete) << c.Fen << ": " << c.What;
    const int scored = trace->Decided;
    if (c.Complete) {
      EXPECT_EQ(scored, count) << c.Fen << ": " << c.What;
    } else if (c.Fen == ordinary) {
      // Cut before the first root move: nothing was scored.
      EXPECT_EQ(scored, 0) << c.What;
    }
  }
}

// On every ordinary board of the bench the exact search fits in the grace:
// a short cap, or a stop requested at once, leaves the answer to the moves
// the search without limits draws from.
TEST(SearchLimits, ShortCapsAndEarlyStopsKeepTheAnswersOfTheFullSearch) {
  const std::atomic<bool> stopped{true};
  const auto trace = std::make_unique<TChoiceTrace>();
  int ordinary = 0;
  for (const TBenchBoard& board : BenchBoards()) {
    if (board.Crowded) continue;
    ++ordinary;
    const TPosition pos = Fen(board.Fen);
    // Mated: the thinking thread answers without a choice.
    if (LegalList(pos).Empty()) continue;
    TRandom random;
    Choose(pos, random, trace.get());
    const std::set<std::string> expected = Candidates(*trace);
    ASSERT_FALSE(expected.empty()) << board.Name;
    for (int cap : {0, 1, 5, 10, -1}) {
      TSearchLimits limits;
      if (cap >= 0) limits.Deadline = Clock::now() + std::chrono::milliseconds(cap);
      else limits.Stop = &stopped;
      const std::string answer = MoveToStr(Choose(pos, random, trace.get(), {}, limits));
      EXPECT_EQ(Candidates(*trace), expected) << board.Name << (cap >= 0 ? " cap " : " stop ") << cap;
      EXPECT_TRUE(expected.contains(answer)) << board.Name << " cap " << cap << ": " << answer;
    }
  }
  EXPECT_GT(ordinary, 70);
}

int PieceCount(const TPosition& pos) {
  int pieces = 0;
  for (int file = 0; file < MaxFiles; ++file)
    for (int rank = 0; rank < MaxRanks; ++rank) pieces += PieceKind(pos.Board[CellOf(file, rank)]) != 0;
  return pieces;
}

// What a legal move keeps once the exchange on its target cell is played out.
std::int32_t AfterExchange(const TPosition& pos, TMove move) {
  TPosition after = pos;
  MakeMove(after, move);
  if (IsCastlingMove(pos, move)) return -MaterialBalance(after);
  return -ExchangeScore(after, MoveTo(move));
}

// Cut before any root move is scored, the choice hands no material to a
// recapture: the queen does not take a pawn that a pawn defends, and on the
// crowded boards of at most 40 pieces the answer keeps the most material any
// legal move keeps (on the fuller ones the exchanges outgrow what the choice
// may spend, and only legality is checked).
TEST(SearchLimits, WithNothingScoredTheChoiceWeighsTheExchangeOnTheTargetCell) {
  const std::atomic<bool> stopped{true};
  const TSearchLimits nothingScored{.Stop = &stopped, .GraceNodes = 0};
  const TPosition queen = Fen("4k3/4p3/3p4/8/8/8/8/3QK3 w - - 0 1");
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    TRandom random(seed);
    EXPECT_NE(MoveToStr(Choose(queen, random, nullptr, {}, nothingScored)), "d1d6") << "seed " << seed;
  }
  for (const TBenchBoard& board : BenchBoards()) {
    if (!board.Crowded) continue;
    const TPosition pos = Fen(board.Fen);
    std::array<TMove, MaxMoves> legal;
    const int count = GenLegalMoves(legal, pos, true);
    std::int32_t best = ScoreMin;
    for (int i = 0; i < count; ++i) best = std::max(best, AfterExchange(pos, legal[i]));
    TRandom random;
    const std::string answer = MoveToStr(Choose(pos, random, nullptr, {}, nothingScored));
    const auto chosen =
        std::find_if(legal.begin(), legal.begin() + count, [&](TMove m) { return MoveToStr(m) == answer; });
    ASSERT_NE(chosen, legal.begin() + count) << board.Name << ": " << answer << " is not legal";
    // No cut may miss a mate in one.
    const bool mateFound = std::any_of(legal.begin(), legal.begin() + count, [&](TMove m) { return GivesMate(pos, m); });
    if (mateFound) {
      EXPECT_TRUE(GivesMate(pos, *chosen)) << board.Name << ": " << answer;
    } else if (PieceCount(pos) <= 40) {
      EXPECT_EQ(AfterExchange(pos, *chosen), best) << board.Name << ": " << answer;
    }
  }
}

// A search cut before it decides anything, as on a clock already spent,
// still plays the mate in one, whatever the draw; the trace shows the cut
// and the mate.
TEST(SearchLimits, ACutNeverMissesAMateInOne) {
  const std::atomic<bool> stopped{true};
  const TSearchLimits nothingScored{.Stop = &stopped, .GraceNodes = 0};
  const struct {
    const char* Fen;
    const char* Mate;
  } cases[] = {
      {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", "h5f7"},
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 30", "d1d8"},
      {"3r2k1/8/8/8/8/8/5PPP/6K1 b - - 0 30", "d8d1"},
  };
  const auto trace = std::make_unique<TChoiceTrace>();
  for (const auto& c : cases) {
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
      TRandom random(seed);
      EXPECT_EQ(MoveToStr(Choose(Fen(c.Fen), random, trace.get(), {}, nothingScored)), c.Mate)
          << c.Fen << " seed " << seed;
      EXPECT_TRUE(trace->Cut && trace->Mates()) << c.Fen;
    }
  }
}

}  // namespace
