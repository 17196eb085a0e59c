// The rules query of the web edition: legal moves in each variant's notation,
// the end of the game, and refusals with a reason.
#include "engine/rulesquery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chess/fen.h"

namespace {

// Plays the moves in order from fen and answers for the position reached; with no moves, the
// answer is about fen itself.
TRulesAnswer Query(const char* variant, const char* fen, std::vector<std::string> moves = {}) {
  return AnswerRulesQuery(variant, fen, moves);
}

// Exact string match, so a move only counts as listed in the spelling the answer uses, such as
// lowercase "b7b8a".
bool Has(const TStrArray& moves, const std::string& move) {
  return std::find(moves.begin(), moves.end(), move) != moves.end();
}

}  // namespace

// For each variant, the castling move must be listed in that variant's own notation, its other
// spelling must be absent, and playing it must give the expected position.
TEST(RulesQuery, CastlingInEachVariantsNotationAndPlayedBack) {
  struct Case {
    const char* variant;
    const char* fen;
    const char* castling;   // in the list and playable
    const char* notListed;  // the other notation of the same castling, if there is one
    const char* after;      // FEN once played
  };
  // chess writes castling as the king's target square (e1g1, not e1h1) and Gothic as f1c1, not
  // f1a1; the two random variants have only the king-onto-rook form (g1h1, b1a1).
  const Case cases[] = {
      {"chess", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "e1h1", "r3k2r/8/8/8/8/8/8/R4RK1 b ha - 1 1"},
      {"fischerandom", "1r4kr/8/8/8/8/8/8/1R4KR w BHbh - 0 1", "g1h1", nullptr, "1r4kr/8/8/8/8/8/8/1R3RK1 b bh - 1 1"},
      {"capablanca", "r4k3r/10/10/10/10/10/10/R4K3R w KQkq - 0 1", "f1i1", "f1j1",
       "r4k3r/10/10/10/10/10/10/R6RK1 b ja - 1 1"},
      {"gothic", "r4k3r/10/10/10/10/10/10/R4K3R w KQkq - 0 1", "f1c1", "f1a1",
       "r4k3r/10/10/10/10/10/10/2KR5R b ja - 1 1"},
      {"caparandom", "rk8/10/10/10/10/10/10/RK7R w AJa - 0 1", "b1a1", nullptr,
       "rk8/10/10/10/10/10/10/2KR5R b a - 1 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variant) + " " + c.castling);
    const TRulesAnswer start = Query(c.variant, c.fen);
    ASSERT_TRUE(start.Ok) << start.Error;
    EXPECT_TRUE(Has(start.Moves, c.castling));
    if (c.notListed != nullptr) {
      EXPECT_FALSE(Has(start.Moves, c.notListed));
    }
    const TRulesAnswer after = Query(c.variant, c.fen, {c.castling});
    ASSERT_TRUE(after.Ok) << after.Error;
    // The expected FEN is read and written again so both sides use WriteFEN's castling field; for
    // example, "KQkq" here becomes "ha" once white has castled.
    EXPECT_EQ(after.Fen, WriteFEN(PositionFromFEN(c.after)));
  }
}

TEST(RulesQuery, StartPositionsAndEndsOfGame) {
  const TRulesAnswer chess = Query("chess", "startpos");
  ASSERT_TRUE(chess.Ok);
  EXPECT_EQ(chess.Moves.size(), 20u);
  // Castling rights come out as rook files ("HAha"), not "KQkq".
  EXPECT_EQ(chess.Fen, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1");
  const TRulesAnswer gothic = Query("gothic", "startpos", {"e2e4"});
  ASSERT_TRUE(gothic.Ok);
  // On the 10-wide board, e2e4 sets the en passant square e3; the move number stays 1 because it
  // is now black to move.
  EXPECT_EQ(gothic.Fen, "rnbqckabnr/pppppppppp/10/10/4P5/10/PPPP1PPPPP/RNBQCKABNR b JAja e3 0 1");

  // Fool's mate, a check that is no mate, and a stalemate.
  const TRulesAnswer mate = Query("chess", "startpos", {"f2f3", "e7e5", "g2g4", "d8h4"});
  ASSERT_TRUE(mate.Ok);
  // Checkmate and stalemate both leave Moves empty, so only the flags tell them apart.
  EXPECT_TRUE(mate.Moves.empty());
  EXPECT_TRUE(mate.Check && mate.Checkmate && !mate.Stalemate);
  const TRulesAnswer check = Query("chess", "4k3/8/8/8/8/8/8/4K2R w - - 0 1", {"h1h8"});
  ASSERT_TRUE(check.Ok);
  EXPECT_TRUE(check.Check && !check.Checkmate && !check.Stalemate);
  // Rh8 checks along the eighth rank, but the king can still step off it to d7.
  EXPECT_TRUE(Has(check.Moves, "e8d7"));
  const TRulesAnswer stalemate = Query("chess", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
  ASSERT_TRUE(stalemate.Ok);
  EXPECT_TRUE(stalemate.Moves.empty());
  EXPECT_TRUE(!stalemate.Check && !stalemate.Checkmate && stalemate.Stalemate);
}

TEST(RulesQuery, PromotionToEveryPieceOfTheVariantAndEnPassant) {
  const TRulesAnswer ten = Query("capablanca", "4k5/1P8/10/10/10/10/10/4K5 w - - 0 1");
  ASSERT_TRUE(ten.Ok);
  // A promotion is listed for each of the six piece letters.
  for (const char* move : {"b7b8q", "b7b8c", "b7b8a", "b7b8r", "b7b8b", "b7b8n"}) EXPECT_TRUE(Has(ten.Moves, move));
  // The move is accepted in uppercase; the promoted piece shows as "A" on b8.
  const TRulesAnswer archbishop = Query("capablanca", "4k5/1P8/10/10/10/10/10/4K5 w - - 0 1", {"B7B8A"});
  ASSERT_TRUE(archbishop.Ok) << archbishop.Error;
  EXPECT_EQ(archbishop.Fen, "1A2k5/10/10/10/10/10/10/4K5 b - - 0 1");

  const TRulesAnswer passant = Query("chess", "startpos", {"e2e4", "a7a6", "e4e5", "d7d5"});
  ASSERT_TRUE(passant.Ok);
  EXPECT_TRUE(Has(passant.Moves, "e5d6"));
  // Taking en passant removes the pawn on d5 and resets the half-move clock to 0.
  const TRulesAnswer taken = Query("chess", "startpos", {"e2e4", "a7a6", "e4e5", "d7d5", "e5d6"});
  ASSERT_TRUE(taken.Ok);
  EXPECT_EQ(taken.Fen, "rnbqkbnr/1pp1pppp/p2P4/8/8/8/PPPP1PPP/RNBQKBNR b HAha - 0 3");
}

// Each refusal must set Ok to false, put the reason in Error, and leave both Moves and Fen empty.
TEST(RulesQuery, RefusalsSayWhy) {
  struct Case {
    const char* variant;
    const char* fen;
    std::vector<std::string> moves;
    const char* reason;  // part of the error text
  };
  // A FEN with anything before or after its fields, even a bare "moves", is refused. Bad moves are
  // numbered from 1 and quoted as given, including "0000" and the empty string.
  const Case cases[] = {
      {"shogi", "startpos", {}, "unknown variant"},
      {"chess", "", {}, "not a FEN"},
      {"chess", "garbage", {}, "not a FEN"},
      {"chess", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves e2e4", {}, "not a FEN"},
      {"chess", "x rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {}, "not a FEN"},
      {"chess", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 x", {}, "not a FEN"},
      {"chess", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves", {}, "not a FEN"},
      {"chess", "startpos", {"e2e5"}, "move 1 (e2e5) is not legal"},
      {"chess", "startpos", {"e2e4", "e7e5", "e1g1"}, "move 3 (e1g1) is not legal"},
      {"chess", "startpos", {"e2e4", "e7e5", "0000"}, "move 3 (0000)"},
      // Castling in another variant's notation is not this variant's move.
      {"chess", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {"e1h1"}, "move 1 (e1h1)"},
      {"fischerandom", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {"e1g1"}, "move 1 (e1g1)"},
      {"chess", "startpos", {"e2e4", ""}, "move 2 () is not legal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variant) + " [" + c.fen + "]");
    const TRulesAnswer answer = Query(c.variant, c.fen, c.moves);
    EXPECT_FALSE(answer.Ok);
    EXPECT_NE(answer.Error.find(c.reason), std::string::npos) << answer.Error;
    EXPECT_TRUE(answer.Moves.empty() && answer.Fen.empty());
  }
}

TEST(RulesQuery, FenBlanksFoldedAsTheCommandFoldsThem) {
  // Leading, doubled, tab and trailing blanks are folded away, so this is the start position with
  // its 20 moves.
  const TRulesAnswer answer = Query("chess", "  rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR   w KQkq -\t0 1 ");
  ASSERT_TRUE(answer.Ok) << answer.Error;
  EXPECT_EQ(answer.Moves.size(), 20u);
}

TEST(AcceptFEN, KeepsThePositionWhenRefused) {
  TPosition pos = PositionFromFEN("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  const TPosition before = pos;
  std::string error;
  // On a refused FEN, AcceptFEN returns false, fills error and leaves pos as it was.
  EXPECT_FALSE(AcceptFEN("8/8/8 w - - x 1", pos, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(WriteFEN(pos), WriteFEN(before));
  EXPECT_TRUE(AcceptFEN("4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", pos, error));
  // The "Q" right is written back as the rook's file, "A".
  EXPECT_EQ(WriteFEN(pos), "4k3/8/8/8/8/8/8/R3K3 w A - 0 1");
}
