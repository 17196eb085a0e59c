// Interface move strings: castling notation per variant, and bad moves refused.
#include "chess/notation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chess/makemove.h"
#include "chess_test_util.h"
#include "support/log_capture.h"

using namespace chesstest;

namespace {

// The notes of a capture: the castling generator's traces left out.
std::vector<std::string> Notes(const LogCapture& log) {
  std::vector<std::string> notes;
  for (const TLogEntry& entry : log.Entries())
    if (entry.Tag == TLogTag::Note) notes.push_back(entry.Text);
  return notes;
}

std::string Conversion(const char* received, const char* played) {
  return std::string(" ** ") + received + " --> " + played;
}

}  // namespace

TEST(PlayMove, CastlingNotationPerVariant) {
  struct Case {
    const char* variant;
    const char* fen;
    const char* move;
    int rank;
    const char* expected;    // that rank afterwards, or nullptr when refused
    const char* conversion;  // internal form logged, or nullptr
  };
  const Case cases[] = {
      {"chess", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", 0, "R....RK.##", "e1h1"},
      {"chess", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", 0, "..KR...R##", "e1a1"},
      {"chess", "r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8g8", 7, "r....rk.##", "e8h8"},
      {"chess", "r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8c8", 7, "..kr...r##", "e8a8"},
      // Castling needs the right, a free way and no checked square.
      {"chess", "4k3/8/8/8/8/8/8/4K2R w - - 0 1", "e1g1", 0, nullptr, nullptr},
      {"chess", "4k3/8/8/8/8/8/8/4K2R w - - 0 1", "e1h1", 0, nullptr, nullptr},
      {"chess", "4k3/8/8/8/8/8/8/R3KB1R w KQ - 0 1", "e1g1", 0, nullptr, nullptr},
      {"chess", "4k3/8/8/8/8/8/8/R3K1NR w KQ - 0 1", "e1g1", 0, nullptr, nullptr},
      {"chess", "4k3/8/8/8/8/8/5r2/R3K2R w KQ - 0 1", "e1g1", 0, nullptr, nullptr},
      {"chess", "4k3/8/8/8/8/8/5r2/R3K2R w KQ - 0 1", "e1c1", 0, "..KR...R##", "e1a1"},
      // A rook on the castling square itself: the same squares read as king onto rook.
      {"chess", "4k3/8/8/8/8/8/8/4K1R1 w G - 0 1", "e1g1", 0, ".....RK.##", nullptr},
      // Ordinary king steps and other variants' forms stay as they are.
      {"chess", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1f1", 0, "R....K.R##", nullptr},
      {"chess", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1h1", 0, "R....RK.##", nullptr},
      {"capablanca", "5k4/10/10/10/10/10/10/R4K3R w KQ - 0 1", "f1i1", 0, "R......RK.", "f1j1"},
      {"capablanca", "5k4/10/10/10/10/10/10/R4K3R w KQ - 0 1", "f1c1", 0, "..KR.....R", "f1a1"},
      {"capablanca", "r4k3r/10/10/10/10/10/10/5K4 b kq - 0 1", "f8i8", 7, "r......rk.", "f8j8"},
      {"capablanca", "r4k3r/10/10/10/10/10/10/5K4 b kq - 0 1", "f8c8", 7, "..kr.....r", "f8a8"},
      {"gothic", "5k4/10/10/10/10/10/10/R4K3R w KQ - 0 1", "f1i1", 0, "R......RK.", "f1j1"},
      {"gothic", "5k4/10/10/10/10/10/10/R4K3R w KQ - 0 1", "f1g1", 0, "R.....K..R", nullptr},
      {"gothic", "r4k3r/10/10/10/10/10/10/5K4 b kq - 0 1", "f8c8", 7, "..kr.....r", "f8a8"},
      {"fischerandom", "4k3/8/8/8/8/8/8/RK6 w A - 0 1", "b1a1", 0, "..KR....##", nullptr},
      {"fischerandom", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", 0, nullptr, nullptr},
      {"fischerandom", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1h1", 0, "R....RK.##", nullptr},
      {"caparandom", "5k4/10/10/10/10/10/10/RK8 w A - 0 1", "b1a1", 0, "..KR......", nullptr},
      {"caparandom", "5k4/10/10/10/10/10/10/R4K3R w KQ - 0 1", "f1j1", 0, "R......RK.", nullptr},
      {"caparandom", "5k4/10/10/10/10/10/10/R4K3R w KQ - 0 1", "f1i1", 0, nullptr, nullptr},
      // Names are compared exactly: other names write castling as king onto rook.
      {"Chess", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", 0, nullptr, nullptr},
      {"Chess", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1h1", 0, "R....RK.##", nullptr},
      {"Gothic", "5k4/10/10/10/10/10/10/R4K3R w KQ - 0 1", "f1i1", 0, nullptr, nullptr},
      // The 8-file forms mean nothing on ten files and the reverse.
      {"capablanca", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", 0, nullptr, nullptr},
      {"chess", "5k4/10/10/10/10/10/10/R4K3R w KQ - 0 1", "f1i1", 0, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    TPosition pos = Fen(c.fen);
    const TPosition before = pos;
    LogCapture log;
    EXPECT_EQ(PlayMove(pos, c.move, c.variant), c.expected != nullptr) << c.variant << " " << c.fen << " " << c.move;
    if (c.expected == nullptr) {
      EXPECT_TRUE(SamePosition(pos, before)) << c.variant << " " << c.fen << " " << c.move;
      continue;
    }
    EXPECT_EQ(RankText(pos, c.rank), c.expected) << c.variant << " " << c.fen << " " << c.move;
    std::vector<std::string> notes;
    if (c.conversion) notes.push_back(Conversion(c.move, c.conversion));
    EXPECT_EQ(Notes(log), notes) << c.variant << " " << c.move;
  }
}

TEST(PlayMove, GameWithCastling) {
  TPosition pos = Fen(OrthodoxStart);
  LogCapture log;
  for (const std::string& move : Words("e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1")) {
    EXPECT_TRUE(PlayMove(pos, move, "chess")) << move;
  }
  EXPECT_EQ(At(pos, "g1"), 'K');
  EXPECT_EQ(At(pos, "f1"), 'R');
  EXPECT_EQ(At(pos, "h1"), '.');
  EXPECT_EQ(At(pos, "e1"), '.');
  EXPECT_EQ(pos.CastlingFiles, (TCastlingFiles{-1, -1, 7, 0}));
  EXPECT_TRUE(pos.BlackToMove);
  EXPECT_EQ(pos.HalfMoveClock, 5);
  EXPECT_EQ(pos.FullMoveNumber, 4);
  EXPECT_EQ(Notes(log), std::vector<std::string>{Conversion("e1g1", "e1h1")});
}

TEST(PlayMove, PromotionsAreNeverConverted) {
  for (const char* variant : {"chess", "capablanca", "gothic", "fischerandom", "caparandom"}) {
    TPosition pos = Fen("2k5/4P3/8/8/8/8/8/4K3 w - - 0 1");
    LogCapture log;
    ASSERT_TRUE(PlayMove(pos, "e7e8q", variant));
    EXPECT_EQ(At(pos, "e8"), 'Q');
    EXPECT_TRUE(Notes(log).empty());
    pos = Fen("2k5/4P3/8/8/8/8/8/4K3 w - - 0 1");
    ASSERT_TRUE(PlayMove(pos, "e7e8N", variant));
    EXPECT_EQ(At(pos, "e8"), 'N');
  }
}

// A pawn never stays on its last rank: without a letter it becomes a queen,
// with a note; a letter that names no promotion piece names no move.
TEST(PlayMove, APawnReachingTheLastRankWithoutALetterBecomesAQueen) {
  struct Case {
    const char* fen;
    const char* move;
    const char* to;
    char piece;
    bool noted;
  };
  const Case cases[] = {
      {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8", "b8", 'Q', true},
      {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8Q", "b8", 'Q', false},
      {"r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7a8", "a8", 'Q', true},
      {"4k5/10/10/10/10/10/8p1/4K5 b - - 0 1", "i2i1", "i1", 'q', true},
      {"4k5/10/10/10/10/10/8p1/4K5 b - - 0 1", "i2i1C", "i1", 'c', false},
      {"4k3/8/8/8/8/1p6/8/4K3 b - - 0 1", "b3b2", "b2", 'p', false},
  };
  for (const Case& c : cases) {
    TPosition pos = Fen(c.fen);
    LogCapture log;
    ASSERT_TRUE(PlayMove(pos, c.move, "chess")) << c.move;
    EXPECT_EQ(At(pos, c.to), c.piece) << c.move;
    EXPECT_EQ(Notes(log).size(), c.noted ? 1u : 0u) << c.move;
  }
}

TEST(PlayMove, RefusesMovesOffTheBoardOrFromAnEmptySquare) {
  struct Case {
    const char* fen;
    const char* move;
  };
  const Case cases[] = {
      {OrthodoxStart, "e3e4"},  // empty from-square
      {OrthodoxStart, "i1i2"},  // i-file is border on 8 files
      {OrthodoxStart, "h1i1"},  // to the border
      {OrthodoxStart, "g1i2"},
      {OrthodoxStart, "e0e1"},  // rank 0
      {OrthodoxStart, "e2e0"},
      {OrthodoxStart, "e8e9"},  // rank 9
      {OrthodoxStart, "a2a0q"},
      {OrthodoxStart, "j1j2"},
      {OrthodoxStart, "a1z1"},  // outside the cell array
      {OrthodoxStart, "e2"},    // too short to name two squares
      {OrthodoxStart, ""},
      {CapablancaStart, "j0j1"},
      {CapablancaStart, "j8j9"},
      {CapablancaStart, "e4e5"},
      {"8/8/8/8/8/8/8/R2 w - - 0 1", "a1d1"},  // a short rank leaves border behind it
  };
  for (const char* variant : {"chess", "capablanca", "fischerandom"}) {
    for (const Case& c : cases) {
      TPosition pos = Fen(c.fen);
      const TPosition before = pos;
      LogCapture log;
      EXPECT_FALSE(PlayMove(pos, c.move, variant)) << c.move;
      EXPECT_TRUE(SamePosition(pos, before)) << c.move;
      EXPECT_FALSE(log.Texts().empty()) << "refusal of " << c.move << " is logged";
    }
  }
}

// Only the legal moves of the side to move are played; anything else is
// refused, logged, and leaves the position as it was.
TEST(PlayMove, RefusesWhatIsNoLegalMove) {
  struct Case {
    const char* fen;
    const char* move;
  };
  const char* afterE4E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2";
  const char* italian = "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";
  const Case cases[] = {
      {OrthodoxStart, "d7d5"},  // the other side's pawn
      {afterE4E5, "e4e5"},      // a pawn capturing straight ahead
      {OrthodoxStart, "e2e5"},  // three squares
      {OrthodoxStart, "e1g1"},  // castling through the f1 bishop and g1 knight
      {OrthodoxStart, "e1h1"},
      {OrthodoxStart, "e1e1"},  // onto its own square
      {OrthodoxStart, "g1g3"},  // not a knight's move
      {OrthodoxStart, "e2e4x"},  // a fifth character that is no promotion letter
      {OrthodoxStart, "e2e4q"},  // a promotion letter on a move that does not promote
      {OrthodoxStart, "e2e4 "},
      {OrthodoxStart, "O-O"},
      {OrthodoxStart, "junk"},
      {OrthodoxStart, "e2-e4"},
      {OrthodoxStart, "E2E4"},
      {OrthodoxStart, "0000"},  // the null move is the position handler's
      {italian, "e1c1"},        // no way through on the queen side
      {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", "e1g1"},     // no right
      {"4k3/8/8/8/8/8/5r2/R3K2R w KQ - 0 1", "e1g1"},  // through a checked square
      {"4k3/8/8/8/8/8/8/R3K2r w KQ - 0 1", "e1c1"},    // out of check
  };
  for (const char* variant : {"chess", "fischerandom"}) {
    for (const Case& c : cases) {
      TPosition pos = Fen(c.fen);
      const TPosition before = pos;
      LogCapture log;
      EXPECT_FALSE(PlayMove(pos, c.move, variant)) << variant << " " << c.fen << " " << c.move;
      EXPECT_TRUE(SamePosition(pos, before)) << c.move;
      EXPECT_FALSE(log.Texts().empty()) << "refusal of " << c.move << " is logged";
    }
  }
  // A king may not step into check, nor a pinned piece leave its line.
  for (const Case& c : {Case{"4k3/8/8/8/8/8/3r4/4K3 w - - 0 1", "e1e2"},
                        Case{"4k3/8/8/8/8/8/8/3rK3 w - - 0 1", "e1f1"},
                        Case{"4r1k1/8/8/8/8/8/4B3/4K3 w - - 0 1", "e2d3"}}) {
    TPosition pos = Fen(c.fen);
    EXPECT_FALSE(PlayMove(pos, c.move, "chess")) << c.fen << " " << c.move;
  }
}

// "0000" passes: the other side moves, the en-passant square is gone, the
// counters go on. Not while in check.
TEST(PlayNullMove, PassesUnlessInCheck) {
  TPosition pos = Fen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  ASSERT_TRUE(PlayNullMove(pos));
  EXPECT_FALSE(pos.BlackToMove);
  EXPECT_EQ(EnPassantText(pos), "-");
  EXPECT_EQ(pos.HalfMoveClock, 1);
  EXPECT_EQ(pos.FullMoveNumber, 2);
  EXPECT_EQ(At(pos, "e4"), 'P');
  TPosition checked = Fen("4k3/8/8/8/8/8/8/4K2r w - - 0 1");
  const TPosition before = checked;
  EXPECT_FALSE(PlayNullMove(checked));
  EXPECT_TRUE(SamePosition(checked, before));
}

TEST(PlayMove, NeverWritesBorderOrEmptyOntoASquare) {
  // Whatever string arrives, every square keeps holding a square character
  // and every border cell stays border.
  const char files[] = "abcdefghij";
  for (const char* fen : {OrthodoxStart, CapablancaStart}) {
    const TPosition start = Fen(fen);
    for (int f1 = 0; f1 < 10; f1++)
      for (char r1 = '0'; r1 <= '9'; r1++)
        for (int f2 = 0; f2 < 10; f2 += 3)
          for (char r2 = '0'; r2 <= '9'; r2 += 3) {
            const std::string move{files[f1], r1, files[f2], r2};
            TPosition pos = start;
            const bool played = PlayMove(pos, move, "chess");
            for (int cell = 0; cell < BoardCells; cell++) {
              const bool square = start.Board[cell] != BorderCell;
              if (square) {
                ASSERT_TRUE(IsBoardSquare(pos.Board[cell])) << move;
              } else {
                ASSERT_EQ(pos.Board[cell], BorderCell) << move;
              }
            }
            if (!played) {
              ASSERT_TRUE(SamePosition(pos, start)) << move;
            }
          }
  }
}

TEST(OutputMove, CastlingNotationPerVariant) {
  struct Case {
    const char* variant;
    const char* fen;
    const char* move;
    const char* expected;
  };
  const char* orthodox = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
  const char* orthodoxBlack = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1";
  const char* wide = "r4k3r/10/10/10/10/10/10/R4K3R w KQkq - 0 1";
  const char* wideBlack = "r4k3r/10/10/10/10/10/10/R4K3R b KQkq - 0 1";
  const Case cases[] = {
      {"chess", orthodox, "e1h1", "e1g1"},
      {"chess", orthodox, "e1a1", "e1c1"},
      {"chess", orthodoxBlack, "e8h8", "e8g8"},
      {"chess", orthodoxBlack, "e8a8", "e8c8"},
      {"chess", orthodox, "e1f1", "e1f1"},
      {"chess", orthodox, "a1a8", "a1a8"},
      {"chess", "4k3/8/8/8/8/8/8/4K2r w - - 0 1", "e1h1", "e1h1"},  // a capture, not castling
      {"chess", "4k3/8/8/8/8/8/8/4KR2 w - - 0 1", "e1f1", "e1f1"},  // own rook, but not a table form
      {"capablanca", wide, "f1j1", "f1i1"},
      {"capablanca", wide, "f1a1", "f1c1"},
      {"capablanca", wideBlack, "f8a8", "f8c8"},
      {"capablanca", wideBlack, "f8j8", "f8i8"},
      {"gothic", wide, "f1j1", "f1i1"},
      {"gothic", wideBlack, "f8a8", "f8c8"},
      {"caparandom", wide, "f1j1", "f1j1"},
      {"caparandom", wideBlack, "f8a8", "f8a8"},
      {"fischerandom", orthodox, "e1h1", "e1h1"},
      {"fischerandom", "4k3/8/8/8/8/8/8/RK6 w A - 0 1", "b1a1", "b1a1"},
      {"chess960", orthodox, "e1h1", "e1h1"},
      {"CHESS", orthodox, "e1h1", "e1h1"},
      {"chess", "4k3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", "e7e8q"},
      {"capablanca", "5k4/5P4/10/10/10/10/10/5K4 w - - 0 1", "f7f8c", "f7f8c"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    Cell from = 0, to = 0;
    int kind = 0;
    ASSERT_TRUE(StrToMove(c.move, from, to, kind)) << c.move;
    EXPECT_EQ(OutputMove(Fen(c.fen), EncodeMove(from, to, kind), c.variant), c.expected) << c.variant << " " << c.move;
    EXPECT_TRUE(log.Texts().empty());
  }
}

TEST(OutputMove, RoundTripsThroughPlayMove) {
  // What the engine writes, the interface sends back, and it plays the same move.
  struct Case {
    const char* variant;
    const char* fen;
  };
  const Case cases[] = {
      {"chess", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"},
      {"chess", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1"},
      {"capablanca", "r4k3r/10/10/10/10/10/10/R4K3R w KQkq - 0 1"},
      {"gothic", "r4k3r/10/10/10/10/10/10/R4K3R b KQkq - 0 1"},
      {"fischerandom", "1r3kr1/8/8/8/8/8/8/1R3KR1 w GBgb - 0 1"},
      {"caparandom", "r1k6r/10/10/10/10/10/10/2R3K2R w JCja - 0 1"},
  };
  for (const Case& c : cases) {
    const TPosition pos = Fen(c.fen);
    std::array<TMove, MaxMoves> legal;
    const int count = GenLegalMoves(legal, pos, true);
    for (int i = 0; i < count; i++) {
      TPosition viaEngine = pos;
      MakeMove(viaEngine, legal[i]);
      TPosition viaInterface = pos;
      const std::string written = OutputMove(pos, legal[i], c.variant);
      ASSERT_TRUE(PlayMove(viaInterface, written, c.variant)) << written;
      EXPECT_TRUE(SamePosition(viaEngine, viaInterface)) << c.variant << " " << written;
    }
  }
}
