// The strict FEN reader of set-ups: what it takes, and the reason for each
// FEN it refuses, including those that game-record readers refuse.
#include "chess/setupfen.h"

#include <gtest/gtest.h>

#include <string>

#include "chess/fen.h"

namespace {

// FindVariant's result is used directly, so each name used below must be a known variant.
const TVariant& Variant(const char* name) { return *FindVariant(name); }

// Fault returns the reader's answer: an empty string for a FEN it takes, otherwise the reason it
// refuses.
std::string Fault(const char* variant, std::string_view fen) {
  TPosition pos{};
  return ReadSetUpFEN(fen, Variant(variant), pos);
}

}  // namespace

TEST(ReadSetUpFEN, TakesGamePositionsAndFillsMissingCounters) {
  const char* good[][2] = {
      {"chess", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
      {"chess", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1"},
      {"capablanca", "rnabqkbcnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNABQKBCNR w KQkq - 0 1"},
      {"gothic", "rnbqckabnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNBQCKABNR w JAja - 9999 2000"},
      {"fischerandom", "bqnbrkrn/pppppppp/8/8/8/8/PPPPPPPP/BQNBRKRN w GEge - 0 1"},
      {"caparandom", "rk8/10/10/10/10/10/10/RK7R w AJa - 0 1"},
      {"chess", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1"},
  };
  for (const auto& [variant, fen] : good) EXPECT_EQ(Fault(variant, fen), "") << fen;

  TPosition pos{};
  // The text has leading spaces, a tab between fields, a trailing space and no counters. All of
  // these are taken, and the written FEN shows the counters filled as 0 and 1.
  ASSERT_EQ(ReadSetUpFEN("  4k3/8/8/8/8/8/8/R3K3\tw Q - ", Variant("chess"), pos), "");
  // The Q right is written back as A, the file of its rook.
  EXPECT_EQ(WriteFEN(pos), "4k3/8/8/8/8/8/8/R3K3 w A - 0 1");
}

TEST(ReadSetUpFEN, RefusesWithAReason) {
  struct Case {
    const char* variant;
    std::string fen;
    // A case passes when its reason appears anywhere in the answer, so a reason can be a short
    // fragment.
    const char* reason;  // part of the answer
  };
  const std::string start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";
  // The two NUL cases build their strings with explicit lengths, 37 and 26, so the NUL and the
  // text after it stay in the string the reader sees.
  const Case cases[] = {
      {"chess", "", "empty"},
      {"chess", "startpos", "4 to 6 fields"},
      {"chess", " startpos", "\" startpos\" has 1"},
      {"chess", start + " w KQkq - 0 1 moves", "has 7"},
      {"chess", "rnbqkbnr/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "8 ranks"},
      {"gothic", start + " w KQkq - 0 1", "rank 8 has 8 squares, but gothic is played on 10 files"},
      {"chess", "rnbqkbnr/pppppppp/44/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "two numbers in a row"},
      {"chess", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq - 0 1", "\"X\" on rank 1 is not a piece letter"},
      {"chess", "rnbqkbar/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "10x8 boards only"},
      {"chess", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQQBNR w KQkq - 0 1", "White must have exactly one king"},
      {"chess", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNP w kq - 0 1", "pawns cannot stand"},
      {"chess", start + " x KQkq - 0 1", "side to move"},
      {"chess", start + " w KQxy - 0 1", "castling field"},
      {"chess", "4k3/8/8/8/8/8/8/4K3 w K - 0 1", "gives White no right"},
      {"chess", "r3k2r/8/8/8/8/8/8/R3K2R w KHkq - 0 1", "names one right twice"},
      {"chess", "4k3/8/8/8/8/8/8/2R1KR2 w F - 0 1", "castles only with the king on e1 and a rook in the corner"},
      {"gothic", "4k5/10/10/10/10/10/10/R3K4R w KQ - 0 1", "castles only with the king on f1"},
      // En passant on the wrong rank for the side to move, or with no pawn that passed.
      {"chess", "4k3/8/8/3pP3/8/8/8/4K3 w - d3 0 1", "rank 6 (White to move)"},
      {"chess", start + " w KQkq e4 0 1", "rank 6"},
      {"chess", start + " w KQkq e6 0 1", "not just passed over by a Black pawn"},
      {"capablanca", "4k5/10/10/10/10/10/10/4K5 b - k3 0 1", "must be '-' or a square on rank 3"},
      // Counters that readers of game records refuse.
      {"chess", start + " w KQkq - 0 0", "move number \"0\" must be a whole number from 1 to 2000"},
      {"chess", start + " w KQkq - 0 2147483648", "move number"},
      {"chess", start + " w KQkq - 0 2001", "move number"},
      {"chess", start + " w KQkq - 10000 1", "half-move clock"},
      {"chess", start + " w KQkq - -1 1", "half-move clock"},
      {"chess", start + " w KQkq - 0 +1", "move number"},
      // NUL bytes are part of the text, never its end.
      {"chess", std::string("4k3/8/8/8/8/8/8/4K3 w - - 0 1\0garbage", 37), "move number \"1\\x00garbage\""},
      {"chess", std::string("startpos\0this is not a fen", 26), "\"startpos\\x00this\" must have 8 ranks"},
      {"chess", "4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1", "Black is in check but not to move"},
  };
  for (const Case& c : cases) {
    const std::string fault = Fault(c.variant, c.fen);
    // A FEN that is taken gives "", which contains no reason, so that case fails.
    EXPECT_NE(fault.find(c.reason), std::string::npos) << QuotedText(c.fen) << " gave: " << fault;
  }
}

TEST(WriteXFEN, OuterRooksAsKQInnerOnesByFile) {
  const char* cases[][2] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1", "KQkq"},
      {"bqnbrkrn/pppppppp/8/8/8/8/PPPPPPPP/BQNBRKRN w GEge - 0 1", "KQkq"},
      {"4k3/8/8/8/8/8/8/R3KR1R w F - 0 1", "F"},
      {"rk8/10/10/10/10/10/10/RK7R w JAa - 0 1", "KQq"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "-"},
  };
  for (const auto& [fen, castling] : cases) {
    const std::string xfen = WriteXFEN(PositionFromFEN(fen));
    // Takes the text after the second space, which is the castling field, and compares only as
    // many characters as the expected rights. For "... w KQkq - 0 1" this compares "KQkq" with the
    // first four characters of "KQkq - 0 1".
    EXPECT_EQ(xfen.substr(xfen.find(' ', xfen.find(' ') + 1) + 1).substr(0, std::string(castling).size()), castling)
        << fen;
  }
}
