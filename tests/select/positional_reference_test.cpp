// The positional terms against a plain reference: the other side's attacks
// marked through the move generator, the board walked cell by cell for every
// score, the history compared as strings. Every term of every root move must
// be identical on the bench suite (crowded boards too) and on positions of
// seeded random games of all five variants, under several move histories.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "chess/attack.h"
#include "chess/directions.h"
#include "chess/fen.h"
#include "chess/legal.h"
#include "chess/makemove.h"
#include "chess/movetype.h"
#include "chess/side.h"
#include "chess/variants.h"
#include "select/positional.h"
#include "select/positionalroot.h"
#include "select/select_support.h"

#ifndef ORVANE_SANITIZED
#define ORVANE_SANITIZED 0
#endif

namespace {

// The sanitizer build is several times slower: it plays fewer games.
constexpr int GamesPerVariant = ORVANE_SANITIZED ? 40 : 80;
constexpr int PositionsPerGame = 6;

using TAttackMap = std::array<bool, BoardCells>;

void RefOpponentAttacks(const TPosition& pos, TAttackMap& map) {
  map.fill(false);
  TPosition copy = pos;
  copy.BlackToMove = !copy.BlackToMove;
  std::array<TMove, MaxMoves> moves;
  int count = 0;
  GenMoves(moves, count, copy, goPawnAttacks | goOwnPieces);
  for (int i = 0; i < count; ++i) map[MoveTo(moves[i])] = true;
}

std::int32_t RefPawnScore(const TPosition& pos) {
  const bool black = pos.BlackToMove;
  const char pawn = black ? 'p' : 'P';
  const char king = black ? 'k' : 'K';
  const char knight = black ? 'N' : 'n';
  const int cap1 = PawnDirs(black)[1];
  const int cap2 = PawnDirs(black)[2];
  const auto& b = pos.Board;
  auto enemyPiece = [&](char c) { return IsEnemyPiece(c, black) && PieceKind(c) != Kind::Pawn; };
  std::int32_t sum = 0;
  for (int file = 0; file < MaxFiles; ++file) {
    for (int rank = 0; rank < MaxRanks; ++rank) {
      const Cell c = CellOf(file, rank);
      if (b[c] != pawn) continue;
      const bool oddCell = (file + rank) % 2 == 0;
      if (black ? !oddCell : oddCell) ++sum;
      if (b[c - cap1] == king || b[c - cap2] == king) ++sum;
      if (b[c - cap1] == pawn || b[c - cap2] == pawn) {
        ++sum;
        if (enemyPiece(b[c + cap1]) || enemyPiece(b[c + cap2])) ++sum;
      }
      for (int k : KnightDirs) {
        const int u1 = c + cap1 + k;
        const int u2 = c + cap2 + k;
        if ((CellInRange(u1) && b[u1] == knight) || (CellInRange(u2) && b[u2] == knight)) ++sum;
      }
    }
  }
  return sum;
}

std::int32_t RefActivityScore(const TPosition& pos) {
  TAttackMap map;
  RefOpponentAttacks(pos, map);
  const bool black = pos.BlackToMove;
  const auto& b = pos.Board;
  std::int32_t sum = 0;
  ForEachOwnPiece(pos, black, [&](Cell c, char piece) {
    const int kind = PieceKind(piece);
    auto gain = [&](int t) {
      const int targetKind = PieceKind(b[t]);
      return 1 + ((kind < targetKind || !map[t]) ? targetKind : 0);
    };
    if (kind == Kind::Knight || kind == Kind::Archbishop || kind == Kind::Chancellor) {
      for (int o : KnightDirs) {
        const int t = c + o;
        if (!CellInRange(t)) continue;
        const char ct = b[t];
        if (!(ct == EmptyCell || (IsEnemyPiece(ct, black) && PieceKind(ct) != Kind::King))) continue;
        sum += gain(t);
        if (map[t]) continue;
        for (int o2 : KnightDirs) {
          const int u = t + o2;
          if (!CellInRange(u)) continue;
          const char cu = b[u];
          if (cu == EmptyCell || IsEnemyPiece(cu, black)) sum += gain(u);
        }
      }
    }
    if (kind == Kind::Bishop || kind == Kind::Archbishop || kind == Kind::Queen) {
      for (int s : BishopDirs) {
        for (int x = c + s; CellInRange(x); x += s) {
          const char cx = b[x];
          if (!(cx == EmptyCell || (IsEnemyPiece(cx, black) && PieceKind(cx) != Kind::King))) break;
          sum += gain(x);
        }
      }
    }
  });
  return sum;
}

// Part of a text, empty or shorter past its end.
std::string Slice(const std::string& text, size_t start, size_t length) {
  return start >= text.size() ? std::string() : text.substr(start, length);
}

TPositionalTerms RefTerms(const TPosition& pos, TMove move, const TStringArray& history) {
  TPositionalTerms terms;
  auto& t = terms.Term;
  const Cell from = MoveFrom(move);
  const Cell to = MoveTo(move);
  const char piece = pos.Board[from];
  const int kind = PieceKind(piece);
  const long long r = (static_cast<long long>(pos.FullMoveNumber) - 1) % 4;
  t[0] = r == 0 ? 2 * kind : r == 1 ? kind : r == 2 ? 0 : r == 3 ? -kind : kind;
  const float w = HasTenFiles(pos) ? 1.0f : 0.0f;
  t[1] = static_cast<std::int32_t>(std::trunc(std::fabs(static_cast<float>(FileOf(to)) - 3.5f - w)));
  t[2] = IsCastlingMove(pos, move) ? 10 : 0;
  t[3] = IsEnPassantCapture(pos, move) ? 10 : 0;
  t[4] = 0;
  if (kind == Kind::Pawn && IsPassedPawn(pos, from)) t[4] = piece == 'P' ? 5 * RankOf(to) : 5 * (7 - RankOf(to));
  TPosition q = pos;
  MakeMove(q, move);
  t[5] = InCheck(q) ? 1 : 0;
  q.BlackToMove = !q.BlackToMove;
  t[6] = RefPawnScore(q);
  t[7] = RefActivityScore(q);
  const size_t n = history.size();
  const std::string text = MoveToStr(move);
  t[8] = n >= 4 && text == history[n - 4] ? 1 : 0;
  t[9] = n >= 2 && text == Slice(history[n - 2], 2, 2) + Slice(history[n - 2], 0, 2) ? 1 : 0;
  return terms;
}

// A random back rank of the shuffled variants: bishops on cells of both
// colours, the king between the rooks.
std::string RandomBackRank(std::mt19937& rng, std::string pieces) {
  for (;;) {
    std::shuffle(pieces.begin(), pieces.end(), rng);
    const size_t b1 = pieces.find('B'), b2 = pieces.rfind('B');
    const size_t r1 = pieces.find('R'), r2 = pieces.rfind('R'), k = pieces.find('K');
    if ((b1 + b2) % 2 == 1 && r1 < k && k < r2) return pieces;
  }
}

std::string ShuffledStart(std::mt19937& rng, const std::string& pieces) {
  const std::string white = RandomBackRank(rng, pieces);
  std::string black = white, castling, blackCastling;
  for (char& c : black) c = static_cast<char>(c - 'A' + 'a');
  for (size_t f = white.size(); f-- > 0;) {
    if (white[f] != 'R') continue;
    castling += static_cast<char>('A' + f);
    blackCastling += static_cast<char>('a' + f);
  }
  const std::string gap = std::to_string(white.size());
  return black + "/" + std::string(white.size(), 'p') + "/" + gap + "/" + gap + "/" + gap + "/" + gap + "/" +
         std::string(white.size(), 'P') + "/" + white + " w " + castling + blackCastling + " - 0 1";
}

struct TSample {
  TPosition Pos;
  TStringArray Played;  // the moves of the game before it
};

// Positions of seeded random games from the start of every variant, each with
// the moves that led to it.
std::vector<TSample> RandomGameSamples(std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<TSample> samples;
  for (int variant = 0; variant < 5; ++variant) {
    for (int game = 0; game < GamesPerVariant; ++game) {
      const std::string start = variant == 1   ? ShuffledStart(rng, "RNBQKBNR")
                                : variant == 3 ? ShuffledStart(rng, "RNABQKBCNR")
                                               : std::string(Variants[variant].StartFEN);
      TSample sample{Fen(start), {}};
      const int length = std::uniform_int_distribution<int>(10, 140)(rng);
      std::array<TMove, MaxMoves> legal;
      for (int ply = 0; ply < length; ++ply) {
        if (rng() % (length / PositionsPerGame + 1) == 0) samples.push_back(sample);
        const int count = GenLegalMoves(legal, sample.Pos, true);
        if (count == 0) break;
        const TMove move = legal[std::uniform_int_distribution<int>(0, count - 1)(rng)];
        sample.Played.push_back(MoveToStr(move));
        MakeMove(sample.Pos, move);
      }
      samples.push_back(sample);
    }
  }
  return samples;
}

std::vector<TSample> BenchSamples() {
  std::ifstream in(std::string(ORVANE_SOURCE_DIR) + "/tests/data/bench_positions.txt");
  std::vector<TSample> samples;
  for (std::string line; std::getline(in, line);) {
    const size_t semicolon = line.find(';');
    if (line.empty() || line[0] == '#' || semicolon == std::string::npos) continue;
    samples.push_back({Fen(line.substr(semicolon + 1)), {}});
  }
  return samples;
}

// Boards the games seldom reach: several kings of a side (the check may be
// on either), none at all, castling where king or rook stays put, en passant,
// promotions on both widths, a board of two files.
std::vector<TSample> HandMadeSamples() {
  const char* const fens[] = {
      "k6k/8/8/8/8/8/8/K3K1R1 w - - 0 1",
      "K6K/8/8/8/8/8/8/k1r1k3 b - - 0 1",
      "8/8/8/3n4/8/8/2P5/8 w - - 0 1",
      "rk5r/8/8/8/8/8/8/RK4R1 w GAha - 0 1",
      "1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1",
      "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
      "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1",
      "r3k2r/pP3ppp/8/8/8/8/1p3PPP/R3K2R w KQkq - 0 1",
      "r3k4r/1P8/10/10/10/10/1p8/R3K4R b KQkq - 0 1",
      "nr/pP w Df - 0 1",
  };
  std::vector<TSample> samples;
  for (const char* fen : fens) samples.push_back({Fen(fen), {}});
  return samples;
}

// Histories that set off both penalties for some root move, or nearly do:
// the game's own moves, none, the move four plies back and its reverse two
// plies back, a reverse with a fifth character, and entries too short to
// compare.
std::vector<TStringArray> Histories(const TSample& sample, const std::vector<TMove>& moves, std::mt19937& rng) {
  std::vector<TStringArray> histories{sample.Played, {}, {"e2"}, {"a1", "b"}};
  if (moves.empty()) return histories;
  const std::string text = MoveToStr(moves[rng() % moves.size()]);
  const std::string reverse = text.substr(2, 2) + text.substr(0, 2);
  histories.push_back({"e2e4", text, "e7e5", reverse, "g1f3"});
  histories.push_back({text, "e7e5", reverse + "q", "d7d5"});
  histories.push_back({reverse.substr(0, 3), "e7e5"});
  return histories;
}

// Compares every term of every root move under each history, and the two
// scores of the position itself for both sides to move; returns the number
// of root moves compared and counts mismatches.
int Compare(const TSample& sample, std::mt19937& rng, int& mismatches) {
  const TPosition& pos = sample.Pos;
  TPosition flipped = pos;
  flipped.BlackToMove = !flipped.BlackToMove;
  for (const TPosition& p : {pos, flipped}) {
    if (PawnScore(p) == RefPawnScore(p) && ActivityScore(p) == RefActivityScore(p)) continue;
    ++mismatches;
    ADD_FAILURE() << WriteFEN(p) << ": pawns " << PawnScore(p) << " / " << RefPawnScore(p) << ", activity "
                  << ActivityScore(p) << " / " << RefActivityScore(p);
  }
  const std::vector<TMove> moves = RootMoves(pos);
  // One root for all the moves and histories, as the choice keeps it.
  const auto root = std::make_unique<TPositionalRoot>();
  for (const TStringArray& history : Histories(sample, moves, rng)) {
    for (TMove move : moves) {
      const TPositionalTerms terms = PositionalTerms(pos, move, history, *root);
      const TPositionalTerms expected = RefTerms(pos, move, history);
      if (terms.Term == expected.Term) continue;
      ++mismatches;
      ADD_FAILURE() << WriteFEN(pos) << " " << MoveToStr(move) << " after " << ::testing::PrintToString(history) << ": "
                    << EvaluationLine(move, terms) << " instead of " << EvaluationLine(move, expected);
    }
  }
  return static_cast<int>(moves.size());
}

TEST(PositionalReference, BenchSuiteAndRandomGamesOfAllVariants) {
  std::mt19937 rng(20261214);
  std::vector<TSample> samples = BenchSamples();
  ASSERT_GT(samples.size(), 50u) << "bench positions not found";
  for (TSample& sample : HandMadeSamples()) samples.push_back(std::move(sample));
  for (TSample& sample : RandomGameSamples(4242)) samples.push_back(std::move(sample));
  int rootMoves = 0, mismatches = 0;
  for (const TSample& sample : samples) rootMoves += Compare(sample, rng, mismatches);
  std::printf("%zu positions, %d root moves, %d mismatches\n", samples.size(), rootMoves, mismatches);
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
