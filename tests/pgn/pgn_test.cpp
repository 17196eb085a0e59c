// Reading and writing game records: the tag and move-text forms that
// cutechess-cli, XBoard, the page and people write, and the SAN they use.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "chess/fen.h"
#include "chess/legal.h"
#include "chess/variants.h"
#include "pgn/pgn.h"
#include "pgn/replay.h"

// The table lists the tag values accepted. An empty tag means orthodox chess, and anything unknown
// gives nullptr; blanks are not trimmed, so "Chess960 " is refused.
TEST(PgnVariant, TheNamesGameRecordsUse) {
  const struct {
    const char* Tag;
    const char* Variant;  // nullptr: refused
  } cases[] = {
      {"", "chess"},           {"Standard", "chess"},         {"normal", "chess"},
      {"chess", "chess"},      {"Chess960", "fischerandom"},  {"fischerandom", "fischerandom"},
      {"Fischer Random", "fischerandom"}, {"Capablanca", "capablanca"}, {"caparandom", "caparandom"},
      {"Caparandom", "caparandom"}, {"Gothic", "gothic"},    {"crazyhouse", nullptr},
      {"Chess960 ", nullptr},
  };
  for (const auto& c : cases) {
    const TVariant* variant = PgnVariant(c.Tag);
    if (c.Variant == nullptr) {
      EXPECT_EQ(variant, nullptr) << c.Tag;
    } else {
      ASSERT_NE(variant, nullptr) << c.Tag;
      EXPECT_EQ(variant->Name, c.Variant) << c.Tag;
    }
  }
}

// MatchSAN picks from the legal list only and gives nothing when no move or several moves fit. Nc3
// is ambiguous with knights on b1 and d1. Castling may use O or zero and comes back as king to
// rook, e1h1.
TEST(MatchSAN, WrittenAsWritersWriteIt) {
  const struct {
    const char* Fen;
    const char* San;
    const char* Move;  // "" when nothing (or more than one move) fits
  } cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "O-O", "e1h1"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "0-0-0", "e1a1"},
      {"4k3/8/8/8/8/8/8/1N1NK3 w - - 0 1", "Nbc3", "b1c3"},
      // More of the square than needed, a check mark, a mark of the annotator.
      {"4k3/8/8/8/8/8/8/1N1NK3 w - - 0 1", "Nb1c3!?", "b1c3"},
      {"4k3/8/8/8/8/8/8/1N1NK3 w - - 0 1", "Nc3", ""},
      {"7k/1P6/8/8/8/8/8/6K1 w - - 0 1", "b8=Q+", "b7b8q"},
      {"7k/1P6/8/8/8/8/8/6K1 w - - 0 1", "b8Q", "b7b8q"},
      {"7k/1P6/8/8/8/8/8/6K1 w - - 0 1", "b8=A", ""},
      // 10 files: the compound pieces and the i and j files.
      {"4k5/10/10/10/10/10/10/A3K4C w - - 0 1", "Aa1c3", "a1c3"},
      {"4k5/10/10/10/10/10/10/A3K4C w - - 0 1", "Cj3", "j1j3"},
      {"4k5/10/10/10/10/10/10/A3K4C w - - 0 1", "Cc3", ""},
  };
  for (const auto& c : cases) {
    const TPosition pos = PositionFromFEN(c.Fen);
    TMoveList legal;
    GenLegalMoves(legal, pos, true);
    const std::optional<TMove> move = MatchSAN(pos, legal.View(), c.San);
    // An empty optional prints as "", matching the table's "" for no match.
    EXPECT_EQ(move ? MoveToStr(*move) : "", c.Move) << c.Fen << " " << c.San;
  }
}

// Cases covered: an escape line is skipped, tag quotes can be escaped, and a comment before the
// first move goes to the game. "$1" and "!?" become NAGs 1 and 5 on the move before them. A ";"
// comment ends at the line break without the CR. Variations are kept as raw nested text. A game
// cut short by the next tag section gets "*".
TEST(ReadPgnGames, CommentsNagsVariationsAndGamesWithoutResult) {
  const std::string text =
      "% an escape line\n"
      "[Event \"One \\\"quoted\\\"\"]\n[Variant \"Gothic\"]\n\n"
      "{before} 1. e4 $1 {a} e5 ; to the end of the line\r\n"
      "2.Nh3 (2. d4 {b} (2. c4)) 2...Nc6!? 3. Ng5 *\n"
      "[Event \"Two\"]\n\n1. d4 d5\n"
      "[Event \"Three\"]\n\n1. c4 1-0\n";
  const std::vector<TPgnGame> games = ReadPgnGames(text);
  ASSERT_EQ(games.size(), 3u);
  const TPgnGame& one = games[0];
  EXPECT_EQ(TagValue(one, "Event"), "One \"quoted\"");
  EXPECT_EQ(one.Comments, std::vector<std::string>{"before"});
  ASSERT_EQ(one.Moves.size(), 5u);
  EXPECT_EQ(one.Moves[0].Nags, std::vector<int>{1});
  EXPECT_EQ(one.Moves[1].Comments, std::vector<std::string>{" to the end of the line"});
  EXPECT_EQ(one.Moves[2].San, "Nh3");
  EXPECT_EQ(one.Moves[2].Variations, std::vector<std::string>{"(2. d4 {b} (2. c4))"});
  EXPECT_EQ(one.Moves[3].San, "Nc6");
  EXPECT_EQ(one.Moves[3].Nags, std::vector<int>{5});
  EXPECT_EQ(one.Result, "*");
  EXPECT_EQ(games[1].Moves.size(), 2u);
  EXPECT_EQ(games[1].Result, "*");
  EXPECT_EQ(games[2].Result, "1-0");
  // Replay starts from the Variant tag's game, so Nh3 and Ng5 are checked as gothic moves.
  EXPECT_TRUE(ReplayGame(one).Error.empty()) << ReplayGame(one).Error;
  EXPECT_EQ(ReplayGame(one).Variant->Name, "gothic");
}

// The game starts from the FEN with black to move at move 30. Rh7+ takes the rook off h1, so O-O
// is refused on replay, yet reading and writing keep it as written. Writing what was written gives
// the same text again.
TEST(WritePgnGame, WhatItReadsItWrites) {
  const std::string text =
      "[Event \"x\"]\n[FEN \"4k3/8/8/8/8/8/8/4K2R b K - 0 30\"]\n\n"
      "30... Kd7 {c} 31. Rh7+ Ke6 32. O-O *\n";
  const TPgnGame game = ReadPgnGames(text).front();
  const TReplayedGame replayed = ReplayGame(game);
  EXPECT_EQ(replayed.Error, "move 32. O-O is not a legal move here");
  const std::string written = WritePgnGame(game, 30, true);
  EXPECT_EQ(written,
            "[Event \"x\"]\n[FEN \"4k3/8/8/8/8/8/8/4K2R b K - 0 30\"]\n\n"
            "30... Kd7 {c} 31. Rh7+ Ke6 32. O-O *\n\n");
  EXPECT_EQ(WritePgnGame(ReadPgnGames(written).front(), 30, true), written);
}
