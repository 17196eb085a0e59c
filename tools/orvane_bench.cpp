// Times the move choice (ChooseMove) over a fixed suite of positions and prints per-position
// times (processor time of the thread), the median, the maximum, the totals
// and the ratio literal / fast.
//
//   orvane-bench [positions file] [--fast-only] [--check] [--short-clock-only]
//
// The file holds one "name;FEN" a line ('#' starts a comment); by default
// tests/data/bench_positions.txt under the current directory. A line
// "[crowded]" starts the crowded boards: they are timed through the fast
// search only, one call each under the 1 s cap the engine thinks with, and
// summed up apart. Every other position is timed through both searches
// (the fast one only with --fast-only) under the same cap, which must never
// be reached there. Names beginning with "crowd-" mark crowded exchange
// cells, left out of the second ratio. --check also compares the move choice
// of both searches: the moves tied for the best score and their score.
// The positional terms of every root move of the ordinary positions are
// timed apart too: the choice spends them on the moves tied for the best.
// The literal side is the staged reference choice of tests/reference/.
// Each ordinary position is also timed through the choice of Skill Level 10,
// which needs the exact score of every root move (column "level ms").
// Last, every board under a 5 ms clock (--short-clock-only: that alone):
// how long the answer takes when the search is cut and the fallback chooses.
//
// The last line is a signature: a checksum of what the fast search decides
// on the positions before "[crowded]", from a fixed seed and without limits,
// so it depends on nothing but the code and the suite. A change in the move
// choice shows at once as a new signature; the tests pin it.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "chess/fen.h"
#include "chess/legal.h"
#include "chess/movegen.h"
#include "reference/staged.h"
#include "select/choice.h"
#include "select/fastchoice.h"
#include "select/positional.h"
#include "select/positionalbreak.h"
#include "select/random.h"

namespace {

struct TEntry {
  std::string Name;
  std::string Fen;
  bool Crowded;  // in the crowded-board group
};

constexpr auto Cap = std::chrono::milliseconds(1000);

// Processor time of this thread in milliseconds: on a busy shared machine it
// is far steadier than wall-clock time, and the search is single-threaded.
double ThreadMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

TSearchLimits CapFromNow() {
  TSearchLimits limits;
  limits.Deadline = TSearchLimits::Clock::now() + Cap;
  return limits;
}

// The choice of the programs as the thinking thread makes it: the legal
// moves listed, then ChooseMove under limits, with an empty history.
TMove ChooseFromScratch(const TPosition& pos, TRandom& random, const TSearchLimits& limits,
                        int level = MaxSkillLevel) {
  TMoveList legal;
  GenLegalMoves(legal, pos, true);
  if (legal.Empty()) return 0;
  return ChooseMove({.Position = pos, .Legal = legal.View(), .History = {}, .Limits = limits, .Level = level},
                    random);
}

// The staged reference choice through the literal search.
void LiteralChoice(const TPosition& pos) {
  TMoveList legal;
  GenLegalMoves(legal, pos, true);
  if (!legal.Empty()) StagedChoice(pos, legal.View(), {}, TReferenceSearch::Literal);
}

enum class TBenchPath { Fast, Literal };

// The best mean time of call over 5 batches of at least minMs (3 calls at
// least): the best batch drops interruptions.
template <typename TCall>
double BestBatchMean(TCall call, double minMs) {
  double best = 0;
  for (int batch = 0; batch < 5; ++batch) {
    int calls = 0;
    const double start = ThreadMilliseconds();
    double elapsed = 0;
    while (calls < 3 || (elapsed < minMs && calls < 10000)) {
      call();
      ++calls;
      elapsed = ThreadMilliseconds() - start;
    }
    const double mean = elapsed / calls;
    if (batch == 0 || mean < best) best = mean;
  }
  return best;
}

// Time of one choice. The fast path runs in batches of at least 20 ms
// (BestBatchMean); the literal path, far slower, runs once.
double TimeChoice(const TPosition& pos, TBenchPath path, TRandom& random) {
  if (path == TBenchPath::Literal) {
    const double start = ThreadMilliseconds();
    LiteralChoice(pos);
    return ThreadMilliseconds() - start;
  }
  ChooseFromScratch(pos, random, CapFromNow());  // warm up
  return BestBatchMean([&] { ChooseFromScratch(pos, random, CapFromNow()); }, 20);
}

// The choice at a level below 20 costs the exact score of every root move
// where the full choice proves only the ties: the time of one such call,
// by BestBatchMean.
constexpr int TimedLevel = 10;
double TimeLevelled(const TPosition& pos, TRandom& random) {
  return BestBatchMean([&] { ChooseFromScratch(pos, random, CapFromNow(), TimedLevel); }, 20);
}

// Keeps the sums of the timed terms, so that no call can be left out.
volatile std::int32_t PositionalSink = 0;

// Time of the positional terms of every root move of pos (the stage that
// the choice runs on the moves tied for the best score), by BestBatchMean;
// history empty as in the suite.
double TimePositional(const TPosition& pos, const TMove* moves, int count) {
  std::int32_t sink = 0;
  TPositionalRoot root;
  const double best = BestBatchMean(
      [&] {
        for (int i = 0; i < count; ++i) sink += PositionalTerms(pos, moves[i], {}, root).Sum();
      },
      5);
  PositionalSink = PositionalSink + sink;
  return best;
}

// Whether the search of the root moves, as the choice runs it, reaches the cap.
bool ReachesCap(const TPosition& pos) {
  TMoveList legal;
  GenLegalMoves(legal, pos, true);
  TMoveList tied;
  TChoice choice;
  TPositionalRoot root;
  TPositionalTieBreak tieBreak(pos, {}, root, nullptr);
  return !FastChoice(pos, legal.View(), tieBreak, CapFromNow(), tied, choice);
}

// Whether both searches choose among the same moves with the same score:
// the best score, and which moves reach it.
bool SameChoice(const TPosition& pos) {
  TMoveList moves;
  GenMoves(moves, pos, goCastling);
  if (moves.Empty()) return true;
  const std::vector<std::int32_t> fast = ReferenceScores(pos, moves.View(), TReferenceSearch::Fast);
  const std::vector<std::int32_t> literal = ReferenceScores(pos, moves.View(), TReferenceSearch::Literal);
  const std::int32_t best = *std::max_element(literal.begin(), literal.end());
  for (int i = 0; i < moves.Count; ++i)
    if ((literal[i] == best) != (fast[i] == best)) return false;
  return true;
}

int PieceCount(const TPosition& pos) {
  int pieces = 0;
  for (int file = 0; file < MaxFiles; ++file)
    for (int rank = 0; rank < MaxRanks; ++rank) pieces += PieceKind(pos.Board[CellOf(file, rank)]) != 0;
  return pieces;
}

// FNV-1a over the bytes of each value folded in.
struct TChecksum {
  std::uint64_t Hash = 14695981039346656037u;
  void Fold(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) Hash = (Hash ^ bytes[i]) * 1099511628211u;
  }
  void Fold(std::int32_t value) { Fold(&value, sizeof value); }
  void Fold(const std::string& text) { Fold(text.c_str(), text.size() + 1); }
};

constexpr std::uint64_t SignatureSeed = 1;

// Per ordinary position: the best root score, the moves tied for it (in
// generation order) and the move the choice draws, the generator seeded once
// before the first. The other root scores are left out: the search only
// bounds them, and how tightly is a matter of speed, not of behaviour.
std::uint64_t Signature(const std::vector<TEntry>& entries) {
  TRandom random(SignatureSeed);
  TChecksum sum;
  for (const TEntry& entry : entries) {
    if (entry.Crowded) continue;
    TPosition pos{};
    LoadFEN(pos, entry.Fen);
    TMoveList moves;
    GenMoves(moves, pos, goCastling);
    const std::vector<std::int32_t> scores = ReferenceScores(pos, moves.View(), TReferenceSearch::Fast);
    const std::int32_t best = moves.Empty() ? 0 : *std::max_element(scores.begin(), scores.end());
    sum.Fold(best);
    for (int i = 0; i < moves.Count; ++i)
      if (scores[i] == best) sum.Fold(MoveToStr(moves[i]));
    // A mated side has no legal move; the signature has always handed the
    // choice the generated moves then (each leaves the king capturable, so
    // the tie-break decides), which keeps it comparable across versions.
    TMoveList legal;
    GenLegalMoves(legal, pos, true);
    const TMoveList& root = legal.Empty() ? moves : legal;
    const TChoiceInput input{.Position = pos, .Legal = root.View(), .History = {}, .Limits = {}};
    sum.Fold(root.Empty() ? std::string("0000") : MoveToStr(ChooseMove(input, random)));
  }
  return sum.Hash;
}

// The limits orvane thinks with at "go wtime 5 btime 5": a cap of 0 (the
// grace only) and the clock's hard limit 5 ms on.
constexpr auto ShortClock = std::chrono::milliseconds(5);
constexpr int ShortClockCalls = 20;

TSearchLimits ShortClockFromNow() {
  TSearchLimits limits;
  limits.Deadline = TSearchLimits::Clock::now();
  limits.HardDeadline = limits.Deadline + ShortClock;
  return limits;
}

double Median(std::vector<double> values);

// Every board under a 5 ms clock, ShortClockCalls calls each: the answer
// must come within the clock on a quiet machine, crowded boards (where the
// search is cut and the fallback chooses) included. Wall time decides what
// is late; the thread's processor time beside it shows the work itself,
// which a busy machine does not stretch.
void ReportShortClock(const std::vector<TEntry>& entries, TRandom& random) {
  std::printf("\n%-28s %9s %9s %9s %6s   (the choice under a 5 ms clock, %d calls)\n", "board", "wall med",
              "wall max", "cpu max", "late", ShortClockCalls);
  std::vector<double> walls[2], cpus[2];
  int late[2] = {0, 0};
  for (const TEntry& entry : entries) {
    TPosition pos{};
    LoadFEN(pos, entry.Fen);
    std::vector<double> wall, cpu;
    for (int i = 0; i < ShortClockCalls; ++i) {
      const auto start = std::chrono::steady_clock::now();
      const double cpuStart = ThreadMilliseconds();
      ChooseFromScratch(pos, random, ShortClockFromNow());
      cpu.push_back(ThreadMilliseconds() - cpuStart);
      wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const int over = static_cast<int>(std::count_if(wall.begin(), wall.end(), [](double ms) { return ms > 5.0; }));
    const int group = entry.Crowded ? 1 : 0;
    late[group] += over;
    walls[group].insert(walls[group].end(), wall.begin(), wall.end());
    cpus[group].insert(cpus[group].end(), cpu.begin(), cpu.end());
    if (entry.Crowded)
      std::printf("%-28s %9.3f %9.3f %9.3f %6d\n", entry.Name.c_str(), Median(wall),
                  *std::max_element(wall.begin(), wall.end()), *std::max_element(cpu.begin(), cpu.end()), over);
  }
  const char* names[2] = {"ordinary boards", "crowded boards"};
  for (int group = 0; group < 2; ++group) {
    if (walls[group].empty()) continue;
    std::printf("5 ms clock, %s: wall median %.3f ms, max %.3f ms; processor max %.3f ms; late %d of %zu"
                "  (target: none late)\n",
                names[group], Median(walls[group]), *std::max_element(walls[group].begin(), walls[group].end()),
                *std::max_element(cpus[group].begin(), cpus[group].end()), late[group], walls[group].size());
  }
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Sum(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = "tests/data/bench_positions.txt";
  bool literal = true;
  bool check = false;
  bool clockOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--fast-only") literal = false;
    else if (arg == "--check") check = true;
    else if (arg == "--short-clock-only") clockOnly = true;
    else path = arg;
  }
  std::ifstream file(path);
  if (!file) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return 2;
  }
  std::vector<TEntry> entries;
  bool crowded = false;
  for (std::string line; std::getline(file, line);) {
    if (line == "[crowded]") crowded = true;
    if (line.empty() || line[0] == '#') continue;
    const size_t semicolon = line.find(';');
    if (semicolon == std::string::npos) continue;
    entries.push_back({line.substr(0, semicolon), line.substr(semicolon + 1), crowded});
  }

  TRandom random(1);
  if (clockOnly) {
    ReportShortClock(entries, random);
    return 0;
  }
  std::printf("%-28s %5s %12s %12s %12s %9s%s\n", "position", "moves", "fast ms", "level ms", "literal ms", "ratio",
              check ? "  choice" : "");
  std::vector<double> fastTimes, literalTimes, fastPlain, literalPlain, levelTimes;
  double positionalTime = 0;
  int positionalMoves = 0;
  int ordinary = 0, mismatches = 0, ordinaryCaps = 0;
  for (const TEntry& entry : entries) {
    if (entry.Crowded) continue;
    ++ordinary;
    TPosition pos{};
    LoadFEN(pos, entry.Fen);
    std::array<TMove, MaxMoves> moves;
    int count = 0;
    GenMoves(moves, count, pos, goCastling);
    const double fast = TimeChoice(pos, TBenchPath::Fast, random);
    positionalTime += TimePositional(pos, moves.data(), count);
    positionalMoves += count;
    const bool plain = entry.Name.rfind("crowd-", 0) != 0;
    fastTimes.push_back(fast);
    if (plain) fastPlain.push_back(fast);
    const bool cut = ReachesCap(pos);
    ordinaryCaps += cut;
    const double levelled = TimeLevelled(pos, random);
    levelTimes.push_back(levelled);
    std::printf("%-28s %5d %12.4f %12.4f", entry.Name.c_str(), count, fast, levelled);
    if (literal) {
      const double slow = TimeChoice(pos, TBenchPath::Literal, random);
      literalTimes.push_back(slow);
      if (plain) literalPlain.push_back(slow);
      std::printf(" %12.3f %9.1f", slow, slow / fast);
    }
    if (check) {
      const bool same = SameChoice(pos);
      mismatches += !same;
      std::printf("  %s", same ? "same" : "DIFFER");
    }
    std::printf("%s\n", cut ? "  CAP REACHED" : "");
    std::fflush(stdout);
  }
  if (ordinary == 0) return 1;
  std::printf("\n%d positions\n", ordinary);
  std::printf("fast    choice: median %.4f ms, max %.4f ms, total %.3f ms  (targets: median <= 0.1 ms)\n",
              Median(fastTimes), *std::max_element(fastTimes.begin(), fastTimes.end()), Sum(fastTimes));
  std::printf("cap of 1 s reached on %d of them (target: none)\n", ordinaryCaps);
  std::printf(
      "Skill Level %d (exact score of every root move): median %.4f ms, max %.4f ms, total %.3f ms; "
      "%.1f times the fast choice in total, %.1f of the medians\n",
      TimedLevel, Median(levelTimes), *std::max_element(levelTimes.begin(), levelTimes.end()), Sum(levelTimes),
      Sum(levelTimes) / Sum(fastTimes), Median(levelTimes) / Median(fastTimes));
  std::printf("positional terms of every root move: total %.3f ms over %d moves, %.3f us a move\n", positionalTime,
              positionalMoves, positionalTime * 1e3 / positionalMoves);
  if (literal) {
    std::printf("literal choice: median %.3f ms, max %.3f ms, total %.3f ms\n", Median(literalTimes),
                *std::max_element(literalTimes.begin(), literalTimes.end()), Sum(literalTimes));
    std::printf(
        "ratio literal / fast in total: %.1f; without crowded cells (%zu positions): %.1f  (target: >= 30); "
        "of the medians: %.1f\n",
        Sum(literalTimes) / Sum(fastTimes), fastPlain.size(), Sum(literalPlain) / Sum(fastPlain),
        Median(literalTimes) / Median(fastTimes));
  }
  if (check) std::printf("positions whose choice differs: %d\n", mismatches);

  // Crowded boards: one call each, in thread processor time and in wall time.
  int crowdedCount = 0, crowdedCaps = 0, smallCaps = 0;
  double smallMax = 0, allMax = 0;
  for (const TEntry& entry : entries) {
    if (!entry.Crowded) continue;
    if (crowdedCount++ == 0)
      std::printf("\n%-28s %6s %5s %12s %12s\n", "crowded board", "pieces", "moves", "fast ms", "wall ms");
    TPosition pos{};
    LoadFEN(pos, entry.Fen);
    std::array<TMove, MaxMoves> moves;
    int count = 0;
    GenMoves(moves, count, pos, goCastling);
    const auto wallStart = std::chrono::steady_clock::now();
    const double start = ThreadMilliseconds();
    ChooseFromScratch(pos, random, CapFromNow());
    const double ms = ThreadMilliseconds() - start;
    const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    const bool cut = ReachesCap(pos);
    const int pieces = PieceCount(pos);
    crowdedCaps += cut;
    allMax = std::max(allMax, wall);
    if (pieces <= 40) {
      smallMax = std::max(smallMax, wall);
      smallCaps += cut;
    }
    std::printf("%-28s %6d %5d %12.3f %12.3f%s\n", entry.Name.c_str(), pieces, count, ms, wall,
                cut ? "  CAP REACHED" : "");
    std::fflush(stdout);
  }
  if (crowdedCount > 0) {
    std::printf("\n%d crowded boards\n", crowdedCount);
    std::printf("crowded choice: max %.1f ms with <= 40 pieces, cap reached %d times (targets: <= 100 ms, none)\n",
                smallMax, smallCaps);
    std::printf("crowded choice: max %.1f ms in all, cap reached %d times (target: answer <= 1000 ms)\n", allMax,
                crowdedCaps);
  }
  ReportShortClock(entries, random);
  std::printf("\nsignature %016llx (fast search, seed %llu, %d positions)\n",
              static_cast<unsigned long long>(Signature(entries)), static_cast<unsigned long long>(SignatureSeed),
              ordinary);
  return mismatches == 0 ? 0 : 1;
}
