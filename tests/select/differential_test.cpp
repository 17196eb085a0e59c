// The fast tactical search against the literal one on positions from seeded
// random games of all five variants, the worked examples, and crowded exchange
// cells: every single move's score and every positional term must be
// identical, and the move choice must keep the same best moves, whether the
// positional stage follows the search (the staged reference) or is folded
// into it (the choice the programs run).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <span>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "chess/attack.h"
#include "chess/fen.h"
#include "chess/legal.h"
#include "chess/makemove.h"
#include "chess/variants.h"
#include "reference/literal.h"
#include "reference/staged.h"
#include "select/fastchoice.h"
#include "select/positional.h"
#include "select/positionalroot.h"
#include "select/rootsearch.h"
#include "select/select_support.h"

#ifndef ORVANE_SANITIZED
#define ORVANE_SANITIZED 0
#endif

namespace {

// The sanitizer build runs every path several times slower, and the literal
// exchange search is exponential: it checks fewer positions (the Release run
// covers the full count).
constexpr int GamesPerVariant = ORVANE_SANITIZED ? 12 : 60;
constexpr int PositionsPerGame = 7;
constexpr int CrowdedCount = ORVANE_SANITIZED ? 40 : 200;

// A random back rank: bishops on cells of both colours, the king between the
// rooks, the rest anywhere. pieces lists the pieces other than K, R, R, B, B.
std::string RandomBackRank(std::mt19937& rng, int files, std::string pieces) {
  std::string rank(files, '.');
  auto freeSlot = [&](int parity) {
    std::vector<int> slots;
    for (int f = 0; f < files; ++f)
      if (rank[f] == '.' && (parity < 0 || f % 2 == parity)) slots.push_back(f);
    return slots[std::uniform_int_distribution<size_t>(0, slots.size() - 1)(rng)];
  };
  rank[freeSlot(0)] = 'B';
  rank[freeSlot(1)] = 'B';
  for (char c : pieces) rank[freeSlot(-1)] = c;
  const char rest[] = {'R', 'K', 'R'};
  int i = 0;
  for (int f = 0; f < files; ++f)
    if (rank[f] == '.') rank[f] = rest[i++];
  return rank;
}

std::string ShuffleFen(std::mt19937& rng, int files, const std::string& pieces) {
  const std::string white = RandomBackRank(rng, files, pieces);
  std::string black = white;
  for (char& c : black) c = static_cast<char>(c - 'A' + 'a');
  std::string castling;
  for (int f = files - 1; f >= 0; --f)
    if (white[f] == 'R') castling += static_cast<char>('A' + f);
  std::string lower;
  for (char c : castling) lower += static_cast<char>(c - 'A' + 'a');
  const std::string pawns(files, 'p');
  std::string upperPawns(files, 'P');
  const std::string gap = files == 10 ? "10" : "8";
  return black + "/" + pawns + "/" + gap + "/" + gap + "/" + gap + "/" + gap + "/" + upperPawns + "/" + white + " w " +
         castling + lower + " - 0 1";
}

std::string StartFen(std::mt19937& rng, int variant) {
  switch (variant) {
    case 0: return std::string(OrthodoxStartFEN);
    case 1: return ShuffleFen(rng, 8, "QNN");
    case 2: return std::string(CapablancaStartFEN);
    case 3: return ShuffleFen(rng, 10, "QACNN");
    default: return std::string(GothicStartFEN);
  }
}

// Positions met in seeded random games, sampled at random plies.
std::vector<TPosition> RandomGamePositions(std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<TPosition> positions;
  for (int variant = 0; variant < 5; ++variant) {
    for (int game = 0; game < GamesPerVariant; ++game) {
      TPosition pos = Fen(StartFen(rng, variant));
      const int length = std::uniform_int_distribution<int>(20, 120)(rng);
      std::vector<int> plies;
      for (int i = 0; i < PositionsPerGame; ++i) plies.push_back(std::uniform_int_distribution<int>(0, length)(rng));
      TMoveList legal;
      for (int ply = 0; ply <= length; ++ply) {
        for (int p : plies)
          if (p == ply) positions.push_back(pos);
        GenLegalMoves(legal, pos, true);
        if (legal.Empty()) break;
        MakeMove(pos, legal[std::uniform_int_distribution<int>(0, legal.Count - 1)(rng)]);
      }
    }
  }
  return positions;
}

// Positions with many pieces of both sides bearing on one cell: lines of
// queens, chancellors, archbishops, rooks and bishops, knight jumps and pawns.
std::vector<TPosition> CrowdedPositions(std::uint32_t seed, int count) {
  std::mt19937 rng(seed);
  std::vector<TPosition> positions;
  while (static_cast<int>(positions.size()) < count) {
    const bool ten = rng() % 2 == 0;
    const int files = ten ? 10 : 8;
    TPosition pos = Fen(ten ? "10/10/10/10/10/10/10/10 w - - 0 1" : "8/8/8/8/8/8/8/8 w - - 0 1");
    auto put = [&](int f, int r, char c) {
      if (f < 0 || f >= files || r < 0 || r > 7 || pos.Board[CellOf(f, r)] != EmptyCell) return false;
      pos.Board[CellOf(f, r)] = c;
      return true;
    };
    const int tf = std::uniform_int_distribution<int>(2, files - 3)(rng);
    const int tr = std::uniform_int_distribution<int>(2, 5)(rng);
    put(tf, tr, "pnbrq"[rng() % 5]);
    const int perSide = std::uniform_int_distribution<int>(3, 5)(rng);
    const int steps[8][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    const int jumps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    for (int side = 0; side < 2; ++side) {
      int placed = 0;
      for (int tries = 0; placed < perSide && tries < 100; ++tries) {
        const bool white = side == 0;
        char piece;
        bool ok = false;
        if (rng() % 4 == 0) {
          const auto& j = jumps[rng() % 8];
          piece = ten ? "NAC"[rng() % 3] : 'N';
          ok = put(tf + j[0], tr + j[1], white ? piece : static_cast<char>(piece - 'A' + 'a'));
        } else {
          const int d = rng() % 8;
          const bool diagonal = d >= 4;
          const int distance = std::uniform_int_distribution<int>(1, 3)(rng);
          if (diagonal) piece = ten ? "BQAP"[rng() % 4] : "BQP"[rng() % 3];
          else piece = ten ? "RQC"[rng() % 3] : "RQ"[rng() % 2];
          if (piece == 'P') {
            // A pawn captures toward the enemy side only, from one step away.
            const int dr = white ? -1 : 1;
            ok = put(tf + (rng() % 2 ? 1 : -1), tr + dr, white ? 'P' : 'p');
          } else {
            ok = put(tf + steps[d][0] * distance, tr + steps[d][1] * distance,
                     white ? piece : static_cast<char>(piece - 'A' + 'a'));
          }
        }
        if (ok) ++placed;
      }
    }
    // Kings away from the crowd, then a few pawns.
    while (!put(std::uniform_int_distribution<int>(0, files - 1)(rng), 0, 'K')) {
    }
    while (!put(std::uniform_int_distribution<int>(0, files - 1)(rng), 7, 'k')) {
    }
    for (int i = 0; i < 3; ++i) {
      put(std::uniform_int_distribution<int>(0, files - 1)(rng), std::uniform_int_distribution<int>(1, 6)(rng), 'P');
      put(std::uniform_int_distribution<int>(0, files - 1)(rng), std::uniform_int_distribution<int>(1, 6)(rng), 'p');
    }
    pos.BlackToMove = rng() % 2 == 0;
    // Keep positions whose side not to move is not in check.
    TPosition other = pos;
    other.BlackToMove = !other.BlackToMove;
    if (InCheck(other)) continue;
    positions.push_back(pos);
  }
  return positions;
}

// A second score with few values and no chess meaning: many ties, new best
// scores met late in the search order.
std::int32_t CellsTieBreak(TMove move) { return (MoveFrom(move) * 31 + MoveTo(move) * 7) % 5; }

// A reference tie-break as the choice's search calls it.
class TBreakFunction final : public TTieBreak {
 public:
  explicit TBreakFunction(TReferenceBreak score) : Break(std::move(score)) {}
  std::int32_t Score(TMove move) override { return Break(move); }

 private:
  TReferenceBreak Break;
};

struct TStats {
  int Positions = 0;
  int RootMoves = 0;
  int Mismatches = 0;
};

// The trace of the choice's search against the literal scores: an exact
// score is the literal one, a bound holds it, and no decided move is missing.
void CompareTrace(const TPosition& pos, const TChoiceTrace& trace, std::span<const std::int32_t> literal,
                  TStats& stats) {
  for (int i = 0; i < trace.RootCount; ++i) {
    const TRootScore& entry = trace.Root[i];
    const bool holds = entry.Bound == TScoreBound::Exact    ? entry.Score == literal[i]
                       : entry.Bound == TScoreBound::AtMost ? literal[i] <= entry.Score
                                                            : false;
    if (holds) continue;
    ++stats.Mismatches;
    ADD_FAILURE() << WriteFEN(pos) << " " << MoveToStr(entry.Move) << ": literal " << literal[i] << ", traced "
                  << entry.Score << " bound " << static_cast<int>(entry.Bound);
  }
}

// The choice's search draws from the same moves as the staged reference,
// with the positional terms and with a tie-break of many ties.
void CompareChoice(const TPosition& pos, std::span<const TMove> legal, std::span<const std::int32_t> literal,
                   TStats& stats) {
  TPositionalRoot root;
  const TReferenceBreak positional = [&](TMove move) { return PositionalTerms(pos, move, {}, root).Sum(); };
  for (const TReferenceBreak& score : {positional, TReferenceBreak(&CellsTieBreak)}) {
    const TStagedChoice staged = StagedChoice(legal, literal, score);
    TMoveList tied;
    TChoice choice;
    TBreakFunction tieBreak(score);
    const auto trace = std::make_unique<TChoiceTrace>();
    const bool complete = FastChoice(pos, legal, tieBreak, TSearchLimits{}, tied, choice, trace.get());
    const std::vector<TMove> chosen(tied.begin(), tied.end());
    CompareTrace(pos, *trace, literal, stats);
    if (complete && choice.Score == staged.Score && chosen == staged.Candidates) continue;
    ++stats.Mismatches;
    std::string text;
    for (TMove move : chosen) text += MoveToStr(move) + " ";
    text += "instead of ";
    for (TMove move : staged.Candidates) text += MoveToStr(move) + " ";
    ADD_FAILURE() << WriteFEN(pos) << ": choice " << text << "(score " << choice.Score << ", best " << staged.Score
                  << ")";
  }
}

// Single moves, legal or not, score the same through both searches, and the
// positional terms of each move are the same from a root kept over all the
// moves as from a fresh one. The choice over the legal moves draws from the
// moves the staged reference keeps.
void Compare(const TPosition& pos, TStats& stats) {
  ++stats.Positions;
  const std::vector<TMove> moves = RootMoves(pos);
  const TMoveList legal = LegalList(pos);
  std::vector<std::int32_t> legalLiteral;
  TPositionalRoot kept;
  for (TMove move : moves) {
    ++stats.RootMoves;
    const std::int32_t literal = LiteralTactical(pos, move);
    const std::int32_t fast = TacticalScore(pos, move);
    if (literal != fast) {
      ++stats.Mismatches;
      ADD_FAILURE() << WriteFEN(pos) << " " << MoveToStr(move) << ": literal " << literal << ", fast " << fast;
    }
    if (std::find(legal.begin(), legal.end(), move) != legal.end()) legalLiteral.push_back(literal);
    EXPECT_EQ(PositionalTerms(pos, move, {}, kept).Term, PositionalTerms(pos, move, {}).Term)
        << WriteFEN(pos) << " " << MoveToStr(move);
  }
  ASSERT_EQ(legalLiteral.size(), static_cast<std::size_t>(legal.Count)) << WriteFEN(pos);
  if (legal.Empty()) return;
  CompareChoice(pos, legal.View(), legalLiteral, stats);
}

TEST(Differential, RandomGamesOfAllVariants) {
  const auto start = std::chrono::steady_clock::now();
  TStats stats;
  for (const TPosition& pos : RandomGamePositions(20240611)) Compare(pos, stats);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("random games: %d positions, %d root moves, %d mismatches, %.1f s\n", stats.Positions, stats.RootMoves,
              stats.Mismatches, seconds);
  EXPECT_GE(stats.Positions, ORVANE_SANITIZED ? 400 : 2000);
}

TEST(Differential, CrowdedExchangeCells) {
  const auto start = std::chrono::steady_clock::now();
  TStats stats;
  for (const TPosition& pos : CrowdedPositions(777, CrowdedCount)) Compare(pos, stats);
  // Hand-made lines: queens, chancellors, archbishops and rooks of both
  // sides stacked on the e-file and the diagonals through e5.
  const char* const made[] = {
      "4k5/4r5/4c5/4q5/4p5/3B6/4Q5/4C5/4R4K w - - 0 1",
      "2b1k5/4r5/4c3a1/3q1n4/4p5/3B1N4/2A1Q5/4C5/4R4K w - - 0 1",
      "4k3/4r3/4q3/3p4/4R3/8/4Q3/4K3 w - - 0 1",
      "k7/8/2q5/3r4/4Q3/5R2/6B1/K7 b - - 0 1",
      "r3k2r/1b2q3/2n2n2/3pp3/3PP3/2N2N2/1B2Q3/R3K2R w KQkq - 0 1",
  };
  for (const char* fen : made) Compare(Fen(fen), stats);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("crowded cells: %d positions, %d root moves, %d mismatches, %.1f s\n", stats.Positions, stats.RootMoves,
              stats.Mismatches, seconds);
}

TEST(Differential, WorkedExamplesAndSpecialCases) {
  TStats stats;
  const char* const fens[] = {
      "k3r3/8/8/8/8/8/4R3/4K3 w - - 0 1",
      "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1",
      "k7/8/1K6/8/8/8/8/2Q5 w - - 0 1",
      "1r4k1/8/8/8/8/8/6PP/R6K w - - 0 1",
      OrthodoxStartFEN.data(),
      // En passant after a reply's double step, promotions, castling.
      "4k3/8/8/8/1p6/8/P1P5/4K3 w - - 0 1",
      "4k3/8/8/2pP4/8/8/8/4K3 w - c6 0 1",
      "1r2k3/P2n4/8/8/8/8/8/4K3 w - - 0 1",
      "r1b1k2r/pP3ppp/8/8/8/8/1p3PPP/R1B1K2R w KQkq - 0 1",
      "rnbqk2r/pppp1ppp/5n2/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
      // Kings in check, with one escape or none.
      "4k3/8/8/8/8/8/3q4/4K3 w - - 0 1",
      "3qk3/8/8/8/8/8/3Q4/4K3 b - - 0 1",
      "7k/6pp/8/8/8/8/8/K5R1 b - - 0 1",
      // Several kings of one side; no kings at all, with a reply after which
      // the mover has no move (the minimum reaches ScoreMin).
      "k6k/8/8/8/8/8/8/K3K2R w - - 0 1",
      "nr/pP w Df - 0 1",
      "1n6/P7/8/8/8/8/8/8 w - - 0 1",
      CapablancaStartFEN.data(),
      GothicStartFEN.data(),
  };
  for (const char* fen : fens) Compare(Fen(fen), stats);
  EXPECT_EQ(stats.Mismatches, 0);
}

}  // namespace
