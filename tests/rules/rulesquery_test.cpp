// The rules query of the web edition: legal moves in each variant's notation,
// the end of the game, and refusals with a reason.
#include "rules/rulesquery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "chess/fen.h"

namespace {

// Passes the moves through as strings with a seed of 0 unless one is given; the seed only matters
// for the "random" starts tested below.
TRulesAnswer Query(std::string_view variant, std::string_view fen, std::vector<std::string> moves = {},
                   std::uint64_t seed = 0) {
  return AnswerRulesQuery(variant, fen, moves, seed);
}

// Exact, case-sensitive comparison, so these checks fix the list's own spelling (lowercase, as in
// "b7b8a"), even though a played move such as "B7B8A" is accepted in capitals.
bool Has(const TStrArray& moves, const std::string& move) {
  return std::find(moves.begin(), moves.end(), move) != moves.end();
}

}  // namespace

// Each variant lists castling in one notation only. Chess, Capablanca and Gothic use the king's
// two-step, such as e1g1, and must not also list the king-onto-rook form e1h1. The random variants
// use king onto rook, such as g1h1. Playing the listed move must then move both king and rook; in
// chess e1g1 gives R4RK1, leaves only "kq" and raises the half-move clock to 1.
TEST(RulesQuery, CastlingInEachVariantsNotationAndPlayedBack) {
  struct Case {
    const char* variant;
    const char* fen;
    const char* castling;   // in the list and playable
    const char* notListed;  // the other notation of the same castling, if there is one
    const char* after;      // FEN once played
  };
  const Case cases[] = {
      {"chess", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "e1h1", "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 1 1"},
      {"fischerandom", "1r4kr/8/8/8/8/8/8/1R4KR w BHbh - 0 1", "g1h1", nullptr, "1r4kr/8/8/8/8/8/8/1R3RK1 b hb - 1 1"},
      {"capablanca", "r4k3r/10/10/10/10/10/10/R4K3R w KQkq - 0 1", "f1i1", "f1j1",
       "r4k3r/10/10/10/10/10/10/R6RK1 b kq - 1 1"},
      {"gothic", "r4k3r/10/10/10/10/10/10/R4K3R w KQkq - 0 1", "f1c1", "f1a1",
       "r4k3r/10/10/10/10/10/10/2KR5R b kq - 1 1"},
      {"caparandom", "rk8/10/10/10/10/10/10/RK7R w AJa - 0 1", "b1a1", nullptr,
       "rk8/10/10/10/10/10/10/2KR5R b a - 1 1"},
  };
  for (const Case& c : cases) {
    // Labels any failure with the variant and castling move, because the assertions inside the
    // loop are shared by all cases.
    SCOPED_TRACE(std::string(c.variant) + " " + c.castling);
    const TRulesAnswer start = Query(c.variant, c.fen);
    // An ASSERT here returns from the whole test, so one refused set-up skips the cases after it.
    ASSERT_TRUE(start.Ok) << start.Error;
    EXPECT_TRUE(Has(start.Moves, c.castling));
    // Null only for the random variants, where king onto rook is the sole notation.
    if (c.notListed != nullptr) {
      EXPECT_FALSE(Has(start.Moves, c.notListed));
    }
    // Plays the listed spelling back, so the list and the move parser must agree on it.
    const TRulesAnswer after = Query(c.variant, c.fen, {c.castling});
    ASSERT_TRUE(after.Ok) << after.Error;
    EXPECT_EQ(after.Fen, c.after);
  }
}

TEST(RulesQuery, StartPositionsAndEndsOfGame) {
  // "startpos" stands for the variant's own start: the chess start has the usual twenty moves, and
  // the full FEN comes back.
  const TRulesAnswer chess = Query("chess", "startpos");
  ASSERT_TRUE(chess.Ok);
  EXPECT_EQ(chess.Moves.size(), 20u);
  EXPECT_EQ(chess.Fen, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  // After e2e4 the Gothic FEN carries the en-passant square e3, and the full-move number stays 1
  // because black is to move.
  const TRulesAnswer gothic = Query("gothic", "startpos", {"e2e4"});
  ASSERT_TRUE(gothic.Ok);
  EXPECT_EQ(gothic.Fen, "rnbqckabnr/pppppppppp/10/10/4P5/10/PPPP1PPPPP/RNBQCKABNR b KQkq e3 0 1");

  // Fool's mate, a check that is no mate, and a stalemate.
  const TRulesAnswer mate = Query("chess", "startpos", {"f2f3", "e7e5", "g2g4", "d8h4"});
  ASSERT_TRUE(mate.Ok);
  // A mated side has no legal moves, and Check and Checkmate are both set while Stalemate is
  // clear.
  EXPECT_TRUE(mate.Moves.empty());
  EXPECT_TRUE(mate.Check && mate.Checkmate && !mate.Stalemate);
  // The rook gives check along the eighth rank, but the king can step to d7, so this is check
  // without mate.
  const TRulesAnswer check = Query("chess", "4k3/8/8/8/8/8/8/4K2R w - - 0 1", {"h1h8"});
  ASSERT_TRUE(check.Ok);
  EXPECT_TRUE(check.Check && !check.Checkmate && !check.Stalemate);
  EXPECT_TRUE(Has(check.Moves, "e8d7"));
  // Black's king on h8 has no move and is not attacked: empty list, Stalemate only.
  const TRulesAnswer stalemate = Query("chess", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
  ASSERT_TRUE(stalemate.Ok);
  EXPECT_TRUE(stalemate.Moves.empty());
  EXPECT_TRUE(!stalemate.Check && !stalemate.Checkmate && stalemate.Stalemate);
}

TEST(RulesQuery, PromotionToEveryPieceOfTheVariantAndEnPassant) {
  const TRulesAnswer ten = Query("capablanca", "4k5/1P8/10/10/10/10/10/4K5 w - - 0 1");
  ASSERT_TRUE(ten.Ok);
  // Capablanca promotion offers all six pieces, including the archbishop (a) and the chancellor
  // (c).
  for (const char* move : {"b7b8q", "b7b8c", "b7b8a", "b7b8r", "b7b8b", "b7b8n"}) EXPECT_TRUE(Has(ten.Moves, move));
  // Given in capitals, the move is still accepted; the archbishop shows as "A" on b8 and the pawn
  // move resets the half-move clock.
  const TRulesAnswer archbishop = Query("capablanca", "4k5/1P8/10/10/10/10/10/4K5 w - - 0 1", {"B7B8A"});
  ASSERT_TRUE(archbishop.Ok) << archbishop.Error;
  EXPECT_EQ(archbishop.Fen, "1A2k5/10/10/10/10/10/10/4K5 b - - 0 1");

  // d7d5 passes beside the e5 pawn, so the capture e5d6 is listed only in the very next position.
  const TRulesAnswer passant = Query("chess", "startpos", {"e2e4", "a7a6", "e4e5", "d7d5"});
  ASSERT_TRUE(passant.Ok);
  EXPECT_TRUE(Has(passant.Moves, "e5d6"));
  // The capture removes the d5 pawn, so d5 is empty in the resulting FEN.
  const TRulesAnswer taken = Query("chess", "startpos", {"e2e4", "a7a6", "e4e5", "d7d5", "e5d6"});
  ASSERT_TRUE(taken.Ok);
  EXPECT_EQ(taken.Fen, "rnbqkbnr/1pp1pppp/p2P4/8/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 3");
}

// Every refusal must set Ok to false, include the reason text in Error, and leave both Moves and
// Fen empty. Input is quoted with control bytes escaped as \x00. Move errors give the move's
// 1-based number in the list.
TEST(RulesQuery, RefusalsSayWhyAndQuoteWhatCame) {
  struct Case {
    const char* variant;
    std::string fen;
    std::vector<std::string> moves;
    const char* reason;  // part of the error text
  };
  const std::string start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  const Case cases[] = {
      {"shogi", "startpos", {}, "unknown variant: \"shogi\""},
      {"chess", "", {}, "FEN not taken: the FEN is empty"},
      {"chess", "garbage", {}, "FEN not taken"},
      {"chess", start + " moves e2e4", {}, "has 8"},
      {"chess", "x " + start, {}, "FEN not taken"},
      {"chess", " startpos", {}, "\" startpos\""},
      {"chess", std::string("startpos\0this is not a fen", 26), {}, "\"startpos\\x00this\""},
      {"chess", std::string("4k3/8/8/8/8/8/8/4K3 w - - 0 1\0garbage", 37), {}, "\"1\\x00garbage\""},
      {"chess", "startpos", {"e2e5"}, "move 1 (\"e2e5\") is not legal"},
      {"chess", "startpos", {"e2e4", "e7e5", "e1g1"}, "move 3 (\"e1g1\") is not legal"},
      {"chess", "startpos", {"e2e4", "e7e5", "0000"}, "move 3 (\"0000\")"},
      {"chess", "startpos", {std::string("e2e4\0zz", 7)}, "move 1 (\"e2e4\\x00zz\") is not legal"},
      {"chess", "startpos", {"e2e4 e7e5"}, "move 1 (\"e2e4 e7e5\") is not legal"},
      // Castling in another variant's notation is not this variant's move.
      {"chess", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {"e1h1"}, "move 1 (\"e1h1\")"},
      {"fischerandom", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {"e1g1"}, "move 1 (\"e1g1\")"},
      {"chess", "startpos", {"e2e4", ""}, "move 2 (\"\") is not legal"},
      // Set-ups that game records could not carry.
      {"chess", "4k3/8/8/8/8/8/8/4K3 w - - 0 0", {}, "move number"},
      {"chess", "4k3/8/8/8/8/8/8/4K3 w - - 0 2147483648", {}, "move number"},
      {"chess", "4k3/8/8/3pP3/8/8/8/4K3 w - d3 0 1", {}, "en passant"},
  };
  // The loop checks the three conditions shared by all refusal cases: Ok is false, Error contains
  // the case's reason, and Moves and Fen are empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variant) + " [" + c.fen + "]");
    const TRulesAnswer answer = Query(c.variant, c.fen, c.moves);
    EXPECT_FALSE(answer.Ok);
    EXPECT_NE(answer.Error.find(c.reason), std::string::npos) << answer.Error;
    // A refused query must not return a partial move list or FEN.
    EXPECT_TRUE(answer.Moves.empty() && answer.Fen.empty());
  }
}

TEST(RulesQuery, FenBlanksFoldedAndCountersFilledIn) {
  // Leading, repeated, tab and trailing blanks between fields are all accepted.
  const TRulesAnswer answer = Query("chess", "  rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR   w KQkq -\t0 1 ");
  ASSERT_TRUE(answer.Ok) << answer.Error;
  EXPECT_EQ(answer.Moves.size(), 20u);
  // A FEN with only four fields gets the counters "0 1" filled in, both in the final FEN and in
  // StartXFen.
  const TRulesAnswer four = Query("chess", "4k3/8/8/8/8/8/8/R3K3 w Q -");
  ASSERT_TRUE(four.Ok) << four.Error;
  EXPECT_EQ(four.Fen, "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
  EXPECT_EQ(four.StartXFen, "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
}

// Other tools read KQkq where the castling rooks are always the outermost
// ones, and need the rooks' files only where they may stand anywhere.
TEST(RulesQuery, FensCarryRookFilesOnlyInTheRandomVariants) {
  struct Case {
    const char* variant;
    const char* fen;
    std::vector<std::string> moves;
    const char* after;
  };
  // Chess and Capablanca keep KQkq letters, even after h1g1 drops K. The random variants name rook
  // files: HAha at the Fischer start, and F for an inner rook on f1 beside one on h1. Caparandom's
  // "AJa" comes back reordered as "JAa".
  const Case cases[] = {
      {"chess", "startpos", {"g1f3"}, "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1"},
      {"chess", "startpos", {"g1f3", "g8f6", "h1g1"}, "rnbqkb1r/pppppppp/5n2/8/8/5N2/PPPPPPPP/RNBQKBR1 b Qkq - 3 2"},
      {"capablanca", "startpos", {"j2j3"}, "rnabqkbcnr/pppppppppp/10/10/10/9P/PPPPPPPPP1/RNABQKBCNR b KQkq - 0 1"},
      {"fischerandom", "startpos", {"g1f3"}, "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b HAha - 1 1"},
      {"fischerandom", "rk6/pppppppp/8/8/8/8/PPPPPPPP/RK3R1R w F - 0 1", {}, "rk6/pppppppp/8/8/8/8/PPPPPPPP/RK3R1R w F - 0 1"},
      {"caparandom", "rk8/10/10/10/10/10/10/RK7R w AJa - 0 1", {}, "rk8/10/10/10/10/10/10/RK7R w JAa - 0 1"},
  };
  for (const Case& c : cases) {
    const TRulesAnswer answer = Query(c.variant, c.fen, c.moves);
    ASSERT_TRUE(answer.Ok) << answer.Error;
    EXPECT_EQ(answer.Fen, c.after) << c.variant;
    // Feeding the game's first FEN back in must reproduce it, so each written form is one the
    // query itself accepts.
    EXPECT_EQ(answer.Fens.front(), Query(c.variant, answer.Fens.front()).Fen) << "reads back: " << c.variant;
  }
}

// Linear search by move text; the pointer refers into answer.Legal, so it is valid only while that
// answer lives, and it is null when the move is absent.
const TLegalMove* FindLegal(const TRulesAnswer& answer, const std::string& move) {
  for (const TLegalMove& legal : answer.Legal)
    if (legal.Move == move) return &legal;
  return nullptr;
}

// Each legal entry carries its SAN, its castling side, and for castling the king's target and the
// rook's start, both empty otherwise. In Fischer b1a1 the king ends on c1 although the move names
// a1. In Caparandom b1j1 the king lands on i1. Nbc3 needs the file because knights on b1 and d1
// both reach c3.
TEST(RulesQuery, EachLegalMoveSaysWhetherItCastlesAndItsSAN) {
  struct Case {
    const char* variant;
    const char* fen;
    const char* move;
    const char* san;
    TCastlingSide side;
    const char* kingTo;
    const char* rookFrom;
  };
  const Case cases[] = {
      {"chess", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "O-O", TCastlingSide::King, "g1", "h1"},
      {"chess", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", "O-O-O", TCastlingSide::Queen, "c1", "a1"},
      {"chess", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1f1", "Kf1", TCastlingSide::None, "", ""},
      {"gothic", "r4k3r/10/10/10/10/10/10/R4K3R w KQkq - 0 1", "f1i1", "O-O", TCastlingSide::King, "i1", "j1"},
      {"capablanca", "r4k3r/10/10/10/10/10/10/R4K3R b KQkq - 0 1", "f8c8", "O-O-O", TCastlingSide::Queen, "c8", "a8"},
      {"fischerandom", "1k5r/8/8/8/8/8/8/RK5R w HAh - 0 1", "b1a1", "O-O-O", TCastlingSide::Queen, "c1", "a1"},
      {"fischerandom", "1k5r/8/8/8/8/8/8/RK5R w HAh - 0 1", "b1c1", "Kc1", TCastlingSide::None, "", ""},
      {"caparandom", "rk8/10/10/10/10/10/10/1K7R w J - 0 1", "b1j1", "O-O", TCastlingSide::King, "i1", "j1"},
      {"chess", "4k3/8/8/8/8/8/8/1N1NK3 w - - 0 1", "b1c3", "Nbc3", TCastlingSide::None, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variant) + " " + c.fen + " " + c.move);
    const TRulesAnswer answer = Query(c.variant, c.fen);
    ASSERT_TRUE(answer.Ok) << answer.Error;
    const TLegalMove* legal = FindLegal(answer, c.move);
    ASSERT_NE(legal, nullptr);
    EXPECT_EQ(legal->San, c.san);
    EXPECT_EQ(legal->Castling, c.side);
    EXPECT_EQ(legal->KingTo, c.kingTo);
    EXPECT_EQ(legal->RookFrom, c.rookFrom);
  }
  // The legal list and the plain move list agree, in order.
  const TRulesAnswer start = Query("gothic", "startpos");
  // The size check comes first, so the loop below never indexes Legal past its end.
  ASSERT_EQ(start.Legal.size(), start.Moves.size());
  for (std::size_t i = 0; i < start.Moves.size(); ++i) EXPECT_EQ(start.Legal[i].Move, start.Moves[i]);
}

TEST(RulesQuery, EveryPositionOfTheGameAndTheSANOfItsMoves) {
  // Seven moves give eight positions, the start included; Sans holds one entry per move, and the
  // last of Fens is the final Fen.
  const TRulesAnswer answer = Query("chess", "startpos", {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "e1g1"});
  ASSERT_TRUE(answer.Ok) << answer.Error;
  EXPECT_EQ(answer.Sans, (std::vector<std::string>{"e4", "e5", "Nf3", "Nc6", "Bc4", "Nf6", "O-O"}));
  ASSERT_EQ(answer.Fens.size(), 8u);
  EXPECT_EQ(answer.Fens.front(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  EXPECT_EQ(answer.Fens.back(), answer.Fen);
  EXPECT_EQ(answer.StartXFen, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
}

// Result is "1-0", "0-1" or "1/2-1/2", and it is empty together with Reason while the game goes
// on. Fifty-move rule: the clock at 99 plus a rook move reaches 100 and draws, while 98 reaches
// only 99. Shuffle: the knights return the start after moves 4 and 8, its third occurrence
// counting the initial one; seven moves leave the knights away.
TEST(RulesQuery, TheEndOfTheGameAndWhy) {
  struct Case {
    const char* variant;
    const char* fen;
    std::vector<std::string> moves;
    const char* result;  // "" while the game goes on
    const char* reason;
  };
  const std::vector<std::string> shuffle = {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"};
  const Case cases[] = {
      {"chess", "startpos", {"f2f3", "e7e5", "g2g4", "d8h4"}, "0-1", "checkmate"},
      {"chess", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", {}, "1/2-1/2", "stalemate"},
      {"chess", "7k/8/8/8/8/8/8/R3K3 w - - 99 80", {"a1a2"}, "1/2-1/2", "fifty-move rule"},
      {"chess", "7k/8/8/8/8/8/8/R3K3 w - - 98 80", {"a1a2"}, "", ""},
      // Mate on the hundredth half move is still mate.
      {"capablanca", "k9/10/1K8/10/10/10/10/9C w - - 99 1", {"j1j8"}, "1-0", "checkmate"},
      // The start position comes back the third time after eight moves, not before.
      {"chess", "startpos", shuffle, "1/2-1/2", "threefold repetition"},
      {"chess", "startpos", std::vector<std::string>(shuffle.begin(), shuffle.end() - 1), "", ""},
      // Repetition counts only within the moves given: a set-up FEN starts afresh.
      {"gothic", "startpos", {"g1h3", "g8h6", "h3g1", "h6g8", "g1h3", "g8h6", "h3g1", "h6g8"}, "1/2-1/2",
       "threefold repetition"},
      {"chess", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", {}, "1/2-1/2", "insufficient material"},
      {"chess", "4k3/8/8/8/8/8/8/4KN2 w - - 0 1", {}, "1/2-1/2", "insufficient material"},
      {"gothic", "4k5/10/10/10/10/10/10/4KB4 b - - 0 1", {}, "1/2-1/2", "insufficient material"},
      {"chess", "4k3/8/8/8/8/8/8/3NKN2 w - - 0 1", {}, "", ""},
      {"chess", "4kn2/8/8/8/8/8/8/4KN2 w - - 0 1", {}, "", ""},
      {"chess", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", {}, "", ""},
      // Bishops all on squares of one colour can never mate, in every variant.
      {"chess", "4k3/8/3b4/8/8/8/8/2B1K3 w - - 0 1", {}, "1/2-1/2", "insufficient material"},
      {"chess", "4k3/8/4b3/8/8/8/8/2B1K3 w - - 0 1", {}, "", ""},
      {"fischerandom", "4k3/8/8/8/8/8/8/B1B1K3 w - - 0 1", {}, "1/2-1/2", "insufficient material"},
      {"chess", "4k3/8/8/8/8/8/8/BB2K3 w - - 0 1", {}, "", ""},
      {"chess", "4k3/8/3b4/8/8/8/P7/2B1K3 w - - 0 1", {}, "", ""},
      {"chess", "4k3/8/3b4/8/8/8/8/2BNK3 w - - 0 1", {}, "", ""},
      {"capablanca", "4k5/10/3b6/10/10/10/10/2B1K5 w - - 0 1", {}, "1/2-1/2", "insufficient material"},
      {"caparandom", "4k5/10/10/10/10/10/10/B1B1K3bB w - - 0 1", {}, "", ""},
      {"caparandom", "4k5/10/10/10/10/10/10/B1B1K1b3 w - - 0 1", {}, "1/2-1/2", "insufficient material"},
      {"gothic", "4k5/10/10/10/10/10/10/4K4B w - - 0 1", {}, "1/2-1/2", "insufficient material"},
      {"gothic", "1b2k5/10/10/10/10/10/10/4K4B w - - 0 1", {}, "", ""},
      // Capturing the last piece draws at once.
      {"chess", "4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", {"e1e2"}, "1/2-1/2", "insufficient material"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variant) + " " + c.fen);
    const TRulesAnswer answer = Query(c.variant, c.fen, c.moves);
    ASSERT_TRUE(answer.Ok) << answer.Error;
    EXPECT_EQ(answer.Result, c.result);
    EXPECT_EQ(answer.Reason, c.reason);
  }
}

// After c2c4 black to move has the right to play d4xc3. The same placement then recurs twice after
// each four-move king shuffle, but without that right. Nine moves therefore give only two equal
// positions; thirteen give three.
TEST(RulesQuery, AnEnPassantSquareCountsForRepetitionOnlyWhenItCanBeTaken) {
  // After c2c4 black's d4 pawn may take en passant: that position differs
  // from the same placement reached later without the right.
  const std::vector<std::string> moves = {"c2c4", "e8d8", "e1d1", "d8e8", "d1e1", "e8d8", "e1d1", "d8e8", "d1e1"};
  const TRulesAnswer open = Query("chess", "4k3/8/8/8/3p4/8/2P5/4K3 w - - 0 1", moves);
  ASSERT_TRUE(open.Ok) << open.Error;
  EXPECT_EQ(open.Result, "");  // the first of the three positions still had en passant
  const TRulesAnswer more = Query("chess", "4k3/8/8/8/3p4/8/2P5/4K3 w - - 0 1",
                                  [&] {
                                    auto longer = moves;
                                    for (const char* m : {"e8d8", "e1d1", "d8e8", "d1e1"}) longer.push_back(m);
                                    return longer;
                                  }());
  ASSERT_TRUE(more.Ok) << more.Error;
  EXPECT_EQ(more.Reason, "threefold repetition");
  // A double step that no pawn can take leaves no en-passant right behind.
  const TRulesAnswer shut = Query("chess", "4k3/8/8/8/8/3p4/2P5/4K3 w - - 0 1",
                                  {"c2c4", "e8d8", "e1d1", "d8e8", "d1e1", "e8d8", "e1d1", "d8e8", "d1e1"});
  ASSERT_TRUE(shut.Ok) << shut.Error;
  EXPECT_EQ(shut.Reason, "threefold repetition");
}

// WhiteCanMate and BlackCanMate judge each side's material separately. A lone bishop or knight
// cannot mate a bare king, but can when the other side has a piece or pawn. A rook alone can. A
// bare king never can.
TEST(RulesQuery, WhoCanStillMateAfterAFlag) {
  struct Case {
    const char* fen;
    bool white;
    bool black;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", false, false},
      {"4k3/8/8/8/8/8/8/4KB2 w - - 0 1", false, false},
      {"4k3/8/8/8/8/8/8/4KR2 w - - 0 1", true, false},
      {"4kn2/8/8/8/8/8/8/4KB2 w - - 0 1", true, true},
      {"4k3/p7/8/8/8/8/8/4KN2 w - - 0 1", true, true},
      {"4k3/p7/8/8/8/8/8/4K3 w - - 0 1", false, true},
      // Bishops of one colour: neither side, however many it has.
      {"4k3/8/8/8/8/8/8/B1B1K3 w - - 0 1", false, false},
      {"4k3/8/3b4/8/8/8/8/2B1K3 w - - 0 1", false, false},
      {"4k3/8/4b3/8/8/8/8/2B1K3 w - - 0 1", true, true},
      {"4k3/8/8/8/8/8/8/BB2K3 w - - 0 1", true, false},
  };
  for (const Case& c : cases) {
    const TRulesAnswer answer = Query("chess", c.fen);
    ASSERT_TRUE(answer.Ok) << answer.Error;
    EXPECT_EQ(answer.WhiteCanMate, c.white) << c.fen;
    EXPECT_EQ(answer.BlackCanMate, c.black) << c.fen;
  }
}

// The random variants' starts come from the engine too: a seed draws one,
// the same seed the same one, and the start plays like any set-up.
TEST(RulesQuery, ARandomStartDrawnBySeed) {
  // A seed fixes the drawn start: the same seed repeats it and another seed changes it. The start
  // is the game's first FEN, and its first listed move can be played from the returned FEN.
  for (const char* variant : {"fischerandom", "caparandom"}) {
    const TRulesAnswer first = Query(variant, "random", {}, 12345);
    ASSERT_TRUE(first.Ok) << first.Error;
    EXPECT_EQ(first.Fens.front(), first.Fen);
    EXPECT_EQ(Query(variant, "random", {}, 12345).Fen, first.Fen);
    EXPECT_NE(Query(variant, "random", {}, 54321).Fen, first.Fen);
    EXPECT_GE(first.Moves.size(), 20u) << first.Fen;  // at least every pawn's one and two steps
    const TRulesAnswer again = Query(variant, first.Fen, {first.Moves.front()});
    EXPECT_TRUE(again.Ok) << again.Error;
  }
  // Variants with a single fixed start refuse "random" whatever the seed.
  for (const char* variant : {"chess", "capablanca", "gothic"}) {
    const TRulesAnswer refused = Query(variant, "random", {}, 1);
    EXPECT_FALSE(refused.Ok);
    EXPECT_NE(refused.Error.find("one start position"), std::string::npos) << refused.Error;
  }
}

// A refused FEN leaves the position as it was and fills the error. An accepted one replaces it,
// and WriteFEN names the a1 rook's right "A", where the rules query writes the chess castling
// right as "Q".
TEST(AcceptFEN, KeepsThePositionWhenRefused) {
  TPosition pos = PositionFromFEN("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  const TPosition before = pos;
  std::string error;
  EXPECT_FALSE(AcceptFEN("8/8/8 w - - x 1", pos, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(WriteFEN(pos), WriteFEN(before));
  EXPECT_TRUE(AcceptFEN("4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", pos, error));
  EXPECT_EQ(WriteFEN(pos), "4k3/8/8/8/8/8/8/R3K3 w A - 0 1");
}
