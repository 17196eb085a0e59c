// Times BestMove over a fixed suite of positions through the fast and the
// literal tactical search and prints per-position times (processor time of
// the thread), the median, the maximum, the totals and the ratio literal / fast.
//
//   orvane-bench [positions file] [--fast-only] [--check]
//
// The file holds one "name;FEN" a line ('#' starts a comment); by default
// tests/data/bench_positions.txt under the current directory. --check also
// compares every root move's tactical score of both searches.
#include <algorithm>
#include <array>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "chess/fen.h"
#include "chess/movegen.h"
#include "select/bestmove.h"
#include "select/random.h"
#include "select/tactical.h"

namespace {

struct TEntry {
  std::string Name;
  std::string Fen;
};

// Processor time of this thread in milliseconds: on a busy shared machine it
// is far steadier than wall-clock time, and the search is single-threaded.
double ThreadMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Time of one BestMove call. The fast path runs in 5 batches of at least
// 20 ms (3 calls at least) and the best batch mean counts, which drops
// interruptions; the literal path, far slower, runs once.
double TimeBestMove(const TPosition& pos, TSearchMode mode) {
  if (mode == TSearchMode::Literal) {
    const double start = ThreadMilliseconds();
    BestMove(pos, mode);
    return ThreadMilliseconds() - start;
  }
  BestMove(pos, mode);  // warm up
  double best = 0;
  for (int batch = 0; batch < 5; ++batch) {
    int calls = 0;
    const double start = ThreadMilliseconds();
    double elapsed = 0;
    while (calls < 3 || (elapsed < 20 && calls < 10000)) {
      BestMove(pos, mode);
      ++calls;
      elapsed = ThreadMilliseconds() - start;
    }
    const double mean = elapsed / calls;
    if (batch == 0 || mean < best) best = mean;
  }
  return best;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = "tests/data/bench_positions.txt";
  bool literal = true;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--fast-only") literal = false;
    else if (arg == "--check") check = true;
    else path = arg;
  }
  std::ifstream file(path);
  if (!file) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return 2;
  }
  std::vector<TEntry> entries;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    const size_t semicolon = line.find(';');
    if (semicolon == std::string::npos) continue;
    entries.push_back({line.substr(0, semicolon), line.substr(semicolon + 1)});
  }

  SeedRandom(1);
  std::printf("%-28s %5s %12s %12s %9s%s\n", "position", "moves", "fast ms", "literal ms", "ratio",
              check ? "  scores" : "");
  std::vector<double> fastTimes, literalTimes;
  int mismatches = 0;
  for (const TEntry& entry : entries) {
    TPosition pos{};
    LoadFEN(pos, entry.Fen);
    std::array<TMove, MaxMoves> moves;
    int count = 0;
    GenMoves(moves, count, pos, goCastling);
    const double fast = TimeBestMove(pos, TSearchMode::Fast);
    fastTimes.push_back(fast);
    std::printf("%-28s %5d %12.4f", entry.Name.c_str(), count, fast);
    if (literal) {
      const double slow = TimeBestMove(pos, TSearchMode::Literal);
      literalTimes.push_back(slow);
      std::printf(" %12.3f %9.1f", slow, slow / fast);
    }
    if (check) {
      std::array<std::int32_t, MaxMoves> a, b;
      TacticalScores(pos, moves.data(), a.data(), count, TSearchMode::Fast);
      TacticalScores(pos, moves.data(), b.data(), count, TSearchMode::Literal);
      int bad = 0;
      for (int i = 0; i < count; ++i) bad += a[i] != b[i];
      mismatches += bad;
      std::printf("  %s", bad ? "DIFFER" : "same");
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  if (entries.empty()) return 1;
  double fastTotal = 0, literalTotal = 0;
  for (double t : fastTimes) fastTotal += t;
  for (double t : literalTimes) literalTotal += t;
  std::printf("\n%zu positions\n", entries.size());
  std::printf("fast    BestMove: median %.4f ms, max %.4f ms, total %.3f ms  (targets: median <= 1 ms, max <= 20 ms)\n",
              Median(fastTimes), *std::max_element(fastTimes.begin(), fastTimes.end()), fastTotal);
  if (literal) {
    std::printf("literal BestMove: median %.3f ms, max %.3f ms, total %.3f ms\n", Median(literalTimes),
                *std::max_element(literalTimes.begin(), literalTimes.end()), literalTotal);
    std::printf("ratio literal / fast in total: %.1f  (target: >= 15); of the medians: %.1f\n",
                literalTotal / fastTotal, Median(literalTimes) / Median(fastTimes));
  }
  if (check) std::printf("root moves whose scores differ: %d\n", mismatches);
  return mismatches == 0 ? 0 : 1;
}
