// The random starts of Chess960 and Capablanca random: what every drawn back
// rank must hold, that the draw reaches the whole range, and that the FEN made
// from it is one the strict set-up reader takes.
#include "chess/randomsetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "chess/setupfen.h"
#include "chess/variants.h"

TEST(RandomSetup, EveryRankIsLegalAndTheDrawReachesAllOfThem) {
  struct Case {
    int files;
    const char* pieces;  // the rank's letters, sorted
    std::size_t atLeast;  // distinct ranks the seeds below must reach
  };
  // 8 files: 4 x 4 bishop pairs x 6!/(2! 3!) = 960 ranks, all reached by 60000
  // draws. 10 files: 5 x 5 x 8!/(2! 3!) = 84000 ranks, of which 60000 uniform
  // draws reach about 42900.
  for (const Case c : {Case{8, "BBKNNQRR", 960}, Case{10, "ABBCKNNQRR", 40000}}) {
    std::set<std::string> seen;
    for (std::uint64_t seed = 0; seed < 60000; ++seed) {
      const std::string rank = RandomBackRank(c.files, seed);
      std::string sorted = rank;
      std::sort(sorted.begin(), sorted.end());
      ASSERT_EQ(sorted, c.pieces) << rank;
      const std::size_t b1 = rank.find('B'), b2 = rank.rfind('B');
      ASSERT_NE(b1 % 2, b2 % 2) << "bishops on one colour: " << rank;
      const std::size_t king = rank.find('K');
      ASSERT_TRUE(rank.find('R') < king && king < rank.rfind('R')) << "king outside its rooks: " << rank;
      ASSERT_EQ(rank, RandomBackRank(c.files, seed)) << "the same seed drew another rank";
      seen.insert(rank);
    }
    EXPECT_GE(seen.size(), c.atLeast);
  }
}

TEST(RandomSetup, TheFenIsTakenByTheStrictSetUpReader) {
  EXPECT_EQ(RandomSetupFEN("BQNBRKRN"), "bqnbrkrn/pppppppp/8/8/8/8/PPPPPPPP/BQNBRKRN w GEge - 0 1");
  EXPECT_EQ(RandomSetupFEN("RNABQKBCNR"), "rnabqkbcnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNABQKBCNR w JAja - 0 1");
  for (const char* name : {"fischerandom", "caparandom"}) {
    const TVariant& variant = *FindVariant(name);
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
      const std::string fen = RandomSetupFEN(RandomBackRank(variant.Files, seed));
      TPosition pos{};
      EXPECT_EQ(ReadSetUpFEN(fen, variant, pos), "") << fen;
    }
  }
}
