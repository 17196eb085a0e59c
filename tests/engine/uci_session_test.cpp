// End-to-end: both built programs driven over pipes, exact bytes checked.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_process.h"
#include "version.h"

namespace {

using Clock = std::chrono::steady_clock;

struct TProgramCase {
  const char* Name;
  const char* Suffix;
};
const TProgramCase Programs[] = {{"orvane", ""}, {"orvane-random", " Random"}};
void PrintTo(const TProgramCase& program, std::ostream* out) { *out << program.Name; }

std::string UciAnswer(const std::string& suffix) {
  return "id name Orvane " + std::string(OrvaneVersion) + suffix +
         "\n"
         "id author Ebrantis\n"
         "option name UCI_Chess960 type check default false\n"
         "option name UCI_Capablanca type check default false\n"
         "option name UCI_Caparandom type check default false\n"
         "option name UCI_Gothic type check default false\n"
         "option name UCI_Variant type combo default chess var capablanca var caparandom var chess var fischerandom "
         "var gothic\n"
         "option name Seed type spin default 0 min 0 max 2147483647\n" +
         (suffix.empty() ? "option name Skill Level type spin default 20 min 0 max 20\n"
                           "option name UCI_LimitStrength type check default false\n"
                           "option name UCI_Elo type spin default 1626 min 0 max 1626\n"
                         : "") +
         "option name Info type check default false\n"
         "uciok\n";
}

// The board text of "board": the header, rank 8 down to rank 1 (each given
// without its "  N   " prefix), the castling and en-passant lines, and the
// empty line that ends the answer.
std::string BoardAnswer(const std::vector<std::string>& ranks, const std::string& castling,
                        const std::string& enPassant) {
  std::string text = "\n  +   A B C D E F G H I J\n\n";
  for (std::size_t i = 0; i < ranks.size(); ++i) text += "  " + std::to_string(8 - i) + "   " + ranks[i] + "\n";
  return text + "\n  * Castling " + castling + "\n  * En passant " + enPassant + "\n\n";
}

const std::string ChessStartBoard =
    BoardAnswer({"r n b q k b n r # #", "p p p p p p p p # #", ". . . . . . . . # #", ". . . . . . . . # #",
                 ". . . . . . . . # #", ". . . . . . . . # #", "P P P P P P P P # #", "R N B Q K B N R # # <-"},
                "HAha", "-");
const std::string CapablancaStartBoard =
    BoardAnswer({"r n a b q k b c n r", "p p p p p p p p p p", ". . . . . . . . . .", ". . . . . . . . . .",
                 ". . . . . . . . . .", ". . . . . . . . . .", "P P P P P P P P P P", "R N A B Q K B C N R <-"},
                "JAja", "-");
const std::string GothicStartBoard =
    BoardAnswer({"r n b q c k a b n r", "p p p p p p p p p p", ". . . . . . . . . .", ". . . . . . . . . .",
                 ". . . . . . . . . .", ". . . . . . . . . .", "P P P P P P P P P P", "R N B Q C K A B N R <-"},
                "JAja", "-");

// The two kings of 4k3/8/8/8/8/8/8/4K3 after e1e2 e8e7.
std::string AfterKingsBoard() {
  return BoardAnswer({". . . . . . . . # #", ". . . . k . . . # #", ". . . . . . . . # #", ". . . . . . . . # #",
                      ". . . . . . . . # #", ". . . . . . . . # #", ". . . . K . . . # #", ". . . . . . . . # # <-"},
                     "-", "-");
}

// The board before any position: border cells only.
const std::string EmptyFrame = [] {
  const std::string empty = "# # # # # # # # # #";
  return BoardAnswer({empty, empty, empty, empty, empty, empty, empty, empty + " <-"}, "-", "-");
}();

struct TRun {
  std::string Output;
  std::optional<int> Status;
  double Seconds = 0;
};

// Feeds the whole input, closes it once the given number of bestmove lines
// has come (the end of input drops the go lines still queued behind a
// think), and collects everything until the program ends.
TRun RunSession(const std::string& program, const std::string& input, const std::vector<std::string>& args = {},
                int bestmoves = 0) {
  const auto start = Clock::now();
  TEngineProcess engine(program, args);
  EXPECT_TRUE(engine.Started());
  engine.Write(input);
  TRun run;
  for (int seen = 0; seen < bestmoves;) {
    const std::optional<std::string> line = engine.ReadLine();
    if (!line) break;
    run.Output += *line + "\n";
    if (line->starts_with("bestmove")) ++seen;
  }
  engine.CloseInput();
  run.Output += engine.ReadAll();
  run.Status = engine.Wait();
  run.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return run;
}

bool EndedCleanly(const std::optional<int>& status) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// "bestmove 0000" or "bestmove" with a move string between board squares.
bool IsBestMoveLine(const std::string& line) {
  if (!line.starts_with("bestmove ")) return false;
  const std::string move = line.substr(9);
  if (move == "0000") return true;
  auto file = [](char c) { return c >= 'a' && c <= 'j'; };
  auto rank = [](char c) { return c >= '1' && c <= '8'; };
  const bool promotion = move.size() == 5 && std::string_view("nbrqac").find(move[4]) != std::string_view::npos;
  return (move.size() == 4 || promotion) && file(move[0]) && rank(move[1]) && file(move[2]) && rank(move[3]);
}

std::string ReadBestMove(TEngineProcess& engine) {
  const std::optional<std::string> line = engine.ReadLine();
  EXPECT_TRUE(line.has_value()) << "no answer in time";
  if (!line) return "<none>";
  EXPECT_TRUE(IsBestMoveLine(*line)) << *line;
  return line->substr(std::min<std::size_t>(line->size(), 9));
}

class BothPrograms : public testing::TestWithParam<TProgramCase> {};
INSTANTIATE_TEST_SUITE_P(Uci, BothPrograms, testing::ValuesIn(Programs),
                         [](const auto& info) { return std::string(info.param.Suffix).empty() ? "Orvane" : "Random"; });

TEST_P(BothPrograms, AnswersUciWithItsNameAndOptions) {
  const TRun run = RunSession(GetParam().Name, "uci\n");
  EXPECT_EQ(run.Output, UciAnswer(GetParam().Suffix));
  EXPECT_TRUE(EndedCleanly(run.Status));
}

TEST_P(BothPrograms, LinesEndAtLfCrOrCrLf) {
  const TRun run = RunSession(GetParam().Name, "uci\r\nisready\risready\r\r\nisready");
  EXPECT_EQ(run.Output, UciAnswer(GetParam().Suffix) + "readyok\nreadyok\nreadyok\n");
}

const std::string AfterE4Board =
    BoardAnswer({"r n b q k b n r # # <-", "p p p p p p p p # #", ". . . . . . . . # #", ". . . . . . . . # #",
                 ". . . . P . . . # #", ". . . . . . . . # #", "P P P P . P P P # #", "R N B Q K B N R # #"},
                "HAha", "e3");

// Blanks and tabs around and between tokens, as UCI allows them: each line
// means what its folded form means. "bestmove" stands for any move but 0000.
TEST_P(BothPrograms, AnySpacingBetweenTokens) {
  struct TCase {
    const char* Input;
    std::string Expected;
  };
  const TCase cases[] = {
      {"isready \n", "readyok\n"},
      {" \tisready\t \n", "readyok\n"},
      {"uci \n", UciAnswer(GetParam().Suffix)},
      {"position startpos\n go\n", "bestmove\n"},
      {"position startpos\n\tgo\n", "bestmove\n"},
      {"position startpos\ngo  movetime \t 10 \n", "bestmove\n"},
      {" quit\nisready\n", ""},
      {"position startpos moves e2e4\nposition  startpos\nboard\n", ChessStartBoard},
      {"position  startpos  moves  e2e4\nboard\n", AfterE4Board},
      {"position  startpos  moves  e2e4\ngo\n", "bestmove\n"},
      {"\tposition\tstartpos\tmoves\te2e4\t\nboard \n", AfterE4Board},
      {"position fen  rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR  w  KQkq  -  0  1  moves  e2e4\nboard\n",
       AfterE4Board},
      {"setoption  name  UCI_Variant\tvalue  gothic \nposition startpos\nboard\n", GothicStartBoard},
  };
  for (const TCase& c : cases) {
    const TRun run = RunSession(GetParam().Name, c.Input);
    if (c.Expected == "bestmove\n") {
      const std::vector<std::string> lines = Lines(run.Output);
      ASSERT_EQ(lines.size(), 1u) << c.Input << run.Output;
      EXPECT_TRUE(IsBestMoveLine(lines[0]) && lines[0] != "bestmove 0000") << c.Input << lines[0];
    } else {
      EXPECT_EQ(run.Output, c.Expected) << c.Input;
    }
    EXPECT_TRUE(EndedCleanly(run.Status)) << c.Input;
  }
}

TEST_P(BothPrograms, OtherLinesWriteNothing) {
  const TRun run = RunSession(GetParam().Name,
                              "ucinewgame\ndebug on\nUCI\n Isready\n\n \t \nponderhit\nregister later\n"
                              "setoption name UCI_Gothic\nsetoption name Hash value 64\nstop\nBoard\nb oard\n"
                              "position\nposition fen nonsense\nGo\nquitx\nisready\n");
  EXPECT_EQ(run.Output, "readyok\n");
  EXPECT_TRUE(EndedCleanly(run.Status));
}

TEST_P(BothPrograms, BeforeAnyPositionGoAnswersNullMoveAndBoardIsPrintable) {
  const TRun run = RunSession(GetParam().Name, "go\nboard\n");
  EXPECT_EQ(run.Output, "bestmove 0000\n" + EmptyFrame);
  for (char c : run.Output) EXPECT_TRUE(c == '\n' || (c >= ' ' && c <= '~')) << static_cast<int>(c);
}

TEST_P(BothPrograms, MateAndStalemateAnswerNullMove) {
  const TRun run = RunSession(GetParam().Name,
                              "position startpos moves f2f3 e7e5 g2g4 d8h4\ngo\n"
                              "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1\ngo\n"
                              "position fen 7k/5Q2/6K1/8/8/8/8/8 w - - 0 1\ngo movetime 10\n",
                              {}, 3);
  const std::vector<std::string> lines = Lines(run.Output);
  ASSERT_EQ(lines.size(), 3u) << run.Output;
  EXPECT_EQ(lines[0], "bestmove 0000");
  EXPECT_EQ(lines[1], "bestmove 0000");
  EXPECT_NE(lines[2], "bestmove 0000");
}

TEST_P(BothPrograms, BoardShowsTheExamples) {
  const TRun run =
      RunSession(GetParam().Name,
                 "position startpos\nboard\n"
                 "position fen rnabqkbcnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNABQKBCNR b KQ - 0 1\nboard\n");
  const std::string capablancaBlack =
      BoardAnswer({"r n a b q k b c n r <-", "p p p p p p p p p p", ". . . . . . . . . .", ". . . . . . . . . .",
                   ". . . . . . . . . .", ". . . . . . . . . .", "P P P P P P P P P P", "R N A B Q K B C N R"},
                  "JA", "-");
  EXPECT_EQ(run.Output, ChessStartBoard + capablancaBlack);
}

TEST_P(BothPrograms, IsreadyIsAnsweredWhileThinking) {
  TEngineProcess engine(GetParam().Name, {"-w"});
  engine.Line("position startpos");
  engine.Line("go movetime 30000");
  engine.Line("isready");
  EXPECT_EQ(engine.ReadLine(), "readyok");  // the answer is held back for half a minute
  engine.Line("stop");
  ReadBestMove(engine);
  engine.Line("isready");
  EXPECT_EQ(engine.ReadLine(), "readyok");
}

// Each of these ends a held-back search early: its bestmove comes first, at once.
TEST_P(BothPrograms, StopQuitAndEndOfInputComeAfterBestmove) {
  struct TCase {
    const char* Ending;
    const char* Expected;  // after the bestmove line
  };
  const TCase cases[] = {{"stop\nisready\n", "readyok\n"},
                         {"quit\nisready\n", ""},
                         {"", ""},
                         {"stop \nisready\n", "readyok\n"},
                         {"\tstop\nisready\n", "readyok\n"},
                         {" quit\nisready\n", ""},
                         {"quit \t\nisready\n", ""}};
  for (const TCase& c : cases) {
    const std::string input = std::string("position startpos\ngo movetime 60000\n") + c.Ending;
    const TRun run = RunSession(GetParam().Name, input, {"-w"});
    const std::vector<std::string> lines = Lines(run.Output);
    ASSERT_FALSE(lines.empty()) << c.Ending;
    EXPECT_TRUE(IsBestMoveLine(lines[0])) << run.Output;
    EXPECT_EQ(run.Output.substr(lines[0].size() + 1), c.Expected) << c.Ending;
    EXPECT_TRUE(EndedCleanly(run.Status));
    EXPECT_LT(run.Seconds, 30.0) << "the wait was not cut short by: " << c.Ending;
  }
}

// The second go waits for the first one's answer; "isready" is answered at
// once, while the second one may be thinking.
TEST_P(BothPrograms, TwoGoLinesGiveTwoBestmovesInOrder) {
  const TRun run = RunSession(GetParam().Name, "position startpos\ngo\ngo movetime 5\nstop\nisready\n", {}, 2);
  std::vector<std::string> lines = Lines(run.Output);
  ASSERT_EQ(lines.size(), 3u) << run.Output;
  EXPECT_TRUE(IsBestMoveLine(lines[0]));
  std::erase(lines, "readyok");
  ASSERT_EQ(lines.size(), 2u) << run.Output;
  EXPECT_TRUE(IsBestMoveLine(lines[1]));
}

// The budget of each go shape, seen through wait mode: the answer comes about
// 100 ms before the budget is used up, and never after the own clock less its
// margin.
TEST_P(BothPrograms, WaitModeHoldsTheAnswerForTheBudgetOfTheSideToMove) {
  struct TCase {
    const char* Position;
    const char* Go;
    int HoldBack;  // milliseconds
  };
  const char* white = "position startpos";
  const char* black = "position startpos moves e2e4";
  // The wrong clock, or a missing increment, would give a budget far from the
  // right one, so that a loaded machine cannot hide the mistake.
  const TCase cases[] = {
      {white, "go wtime 900000 btime 3000000", 800},
      {black, "go wtime 3000000 btime 300000", 200},
      {white, "go btime 3000000 wtime 900000", 800},
      {white, "go wtime 300000 btime 300000 winc 600 binc 3000", 800},
      {black, "go wtime 300000 btime 300000 winc 3000 binc 600", 800},
      {black, "go wtime 3000000 btime 300000 binc 600 winc 3000", 800},
      {white, "go wtime 1800 btime 100 movestogo 2", 800},
      {white, "go wtime 900 btime 100 movestogo 0", 800},
      {black, "go wtime 100 btime 900 movestogo 1", 800},
      {white, "go movetime 700", 600},
      {white, "go", 900},
      {white, "go infinite", 900},
      {white, "go movetime 100", 0},
      {white, "go wtime 999 btime 99999", 0},
      // Increments larger than the clock: the answer must not wait past it.
      {white, "go wtime 150 btime 150 winc 2000 binc 2000", 135},
      {black, "go btime 120 wtime 9000 binc 1000 winc 1000", 108},
      {white, "go wtime 800 btime 800 winc 3000 binc 3000", 750},
      {white, "go wtime 60 btime 60 winc 3000 binc 3000", 0},
      // The clock fields in any order, among other tokens, in any spacing.
      {white, "go movestogo 1 wtime 500 btime 500", 400},
      {white, "go ponder wtime 300 btime 300", 0},
      {black, "go winc 0 wtime 300 btime 300", 0},
      {white, "go depth 5 movetime 300", 200},
      {black, "go wtime 300 btime 300 binc 2000", 270},
      {white, "go wtime 300 btime 300 binc 2000", 0},
      {white, "  go\twtime  900000 \t btime 3000000 ", 800},
  };
  TEngineProcess engine(GetParam().Name, {"-w"});
  for (const TCase& c : cases) {
    engine.Line(c.Position);
    const auto start = Clock::now();
    engine.Line(c.Go);
    ReadBestMove(engine);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    EXPECT_GE(ms, c.HoldBack - 20) << c.Position << " / " << c.Go;
    EXPECT_LE(ms, c.HoldBack + 1000) << c.Position << " / " << c.Go;
  }
}

// Processes started at the same moment draw different moves: eight self-play
// games of orvane-random, move by move side by side, are eight games.
TEST(Seeding, ProcessesStartedTogetherPlayDifferentGames) {
  constexpr std::size_t Processes = 8;
  constexpr int Plies = 40;
  std::vector<std::unique_ptr<TEngineProcess>> engines;
  for (std::size_t i = 0; i < Processes; ++i) engines.push_back(std::make_unique<TEngineProcess>("orvane-random"));
  std::vector<std::string> games(Processes);
  for (int ply = 0; ply < Plies; ++ply) {
    for (std::size_t i = 0; i < Processes; ++i) {
      engines[i]->Line("position startpos moves" + games[i]);
      engines[i]->Line("go");
      games[i] += " " + ReadBestMove(*engines[i]);
    }
  }
  const std::set<std::string> distinct(games.begin(), games.end());
  EXPECT_EQ(distinct.size(), Processes);
}

// Seed 0, set explicitly and followed by new games, keeps the seeds apart.
TEST(Seeding, SeedZeroKeepsProcessesApart) {
  constexpr std::size_t Processes = 4;
  std::vector<std::unique_ptr<TEngineProcess>> engines;
  for (std::size_t i = 0; i < Processes; ++i) {
    engines.push_back(std::make_unique<TEngineProcess>("orvane-random"));
    engines.back()->Write("setoption name Seed value 0\nucinewgame\n");
  }
  std::vector<std::string> games(Processes);
  for (int ply = 0; ply < 40; ++ply) {
    for (std::size_t i = 0; i < Processes; ++i) {
      engines[i]->Line("position startpos moves" + games[i]);
      engines[i]->Line("go");
      games[i] += " " + ReadBestMove(*engines[i]);
    }
  }
  EXPECT_EQ(std::set<std::string>(games.begin(), games.end()).size(), Processes);
}

// Up to 40 plies from the start position, white's moves from white and
// black's from black, after "ucinewgame"; the moves as in a position line.
std::string PlayGame(TEngineProcess& white, TEngineProcess& black) {
  white.Line("ucinewgame");
  black.Line("ucinewgame");
  std::string moves;
  for (int ply = 0; ply < 40; ++ply) {
    TEngineProcess& engine = ply % 2 == 0 ? white : black;
    engine.Line("position startpos moves" + moves);
    engine.Line("go wtime 60000 btime 60000");
    const std::string move = ReadBestMove(engine);
    if (move == "0000" || move == "<none>") break;
    moves += " " + move;
  }
  return moves;
}

// A game from a fixed seed: orvane and orvane-random, both given the seed,
// play each other. The same game comes back after "ucinewgame" and from
// fresh processes; another seed gives another game.
TEST(Seeding, AFixedSeedReplaysTheGame) {
  auto seeded = [](const char* program, const std::string& seed) {
    auto engine = std::make_unique<TEngineProcess>(program);
    engine->Line("setoption name Seed value " + seed);
    return engine;
  };
  auto white = seeded("orvane", "20261213");
  auto black = seeded("orvane-random", "20261213");
  const std::string game = PlayGame(*white, *black);
  EXPECT_GE(std::count(game.begin(), game.end(), ' '), 20) << game;
  EXPECT_EQ(PlayGame(*white, *black), game);
  EXPECT_EQ(PlayGame(*seeded("orvane", "20261213"), *seeded("orvane-random", "20261213")), game);
  EXPECT_NE(PlayGame(*seeded("orvane", "7"), *seeded("orvane-random", "7")), game);
}

// The switches may stand in any order, among other arguments, which are ignored.
TEST(GoBudget, WaitModeComesFromItsSwitch) {
  struct TCase {
    std::vector<std::string> Args;
    bool Waits;
  };
  const TCase cases[] = {{{"-w"}, true},  {{"--wait"}, true},   {{"-w", "x"}, true}, {{"x", "-w"}, true},
                         {{"-W"}, false}, {{"--wait="}, false}, {{}, false}};
  for (const TCase& c : cases) {
    TEngineProcess engine("orvane-random", c.Args);
    engine.Line("position startpos");
    engine.Line("go movetime 60000");
    const std::optional<std::string> early = engine.ReadLine(c.Waits ? 1.0 : ReadTimeoutSeconds);
    EXPECT_EQ(early.has_value(), !c.Waits) << (c.Args.empty() ? "" : c.Args[0]);
    engine.Line("stop");
    if (c.Waits) ReadBestMove(engine);
  }
}

TEST(GoBudget, WithoutWaitModeTheBudgetDoesNotHoldTheAnswer) {
  const TRun run =
      RunSession("orvane-random", "position startpos\ngo movetime 60000\ngo wtime 600000 btime 600000\n", {}, 2);
  EXPECT_EQ(Lines(run.Output).size(), 2u);
  EXPECT_LT(run.Seconds, 30.0);
}

// Options observed through the start position that "position startpos" loads.
// Option names are read in any case; the UCI_Variant value is kept as it came.
TEST_P(BothPrograms, SetOptionSelectsTheVariantOfTheStartPosition) {
  struct TCase {
    const char* Options;
    const std::string& Board;
  };
  const TCase cases[] = {
      {"", ChessStartBoard},
      {"setoption name UCI_Capablanca value TRUE\n", CapablancaStartBoard},
      {"setoption name UCI_Capablanca value true\nsetoption name UCI_Capablanca value false\n", ChessStartBoard},
      {"setoption name UCI_Capablanca value true\nsetoption name UCI_Gothic value false\n", CapablancaStartBoard},
      {"setoption name UCI_Gothic value True\n", GothicStartBoard},
      {"setoption name UCI_Gothic value true\nsetoption name UCI_Capablanca value true\n", CapablancaStartBoard},
      {"setoption name UCI_Variant value gothic\n", GothicStartBoard},
      {"setoption name UCI_Variant value Gothic\n", ChessStartBoard},
      {"setoption name UCI_Variant value capablanca\n", CapablancaStartBoard},
      {"setoption name UCI_Gothic value true\nsetoption name UCI_Variant value chess\n", ChessStartBoard},
      {"setoption name UCI_Caparandom value true\n", ChessStartBoard},
      {"setoption name UCI_Chess960 value true\n", ChessStartBoard},
      {"setoption name UCI_Capablanca value true\nsetoption name Hash value 64\n", CapablancaStartBoard},
      {"setoption name UCI_Capablanca value true\nsetoption name UCI_Capablanca\n", CapablancaStartBoard},
      {"setoption name UCI_Capablanca value true\nsetoption name uci_capablanca value false\n", ChessStartBoard},
      {"setoption name uci_capablanca value true\n", CapablancaStartBoard},
      {"setoption name UCI_GOTHIC value true\n", GothicStartBoard},
      {"setoption name UCI_Capablanca value true\nsetoption name UCI_CapaRandom value true\n", ChessStartBoard},
      {"setoption name Uci_Variant value gothic\n", GothicStartBoard},
      {"setoption name UCI_VARIANT value GOTHIC\n", ChessStartBoard},
      {"setoption name UCI_Gothic value true\nsetoption name UCI_CHESS960 value TRUE\n", GothicStartBoard},
      {"setoption  name \tUCI_Gothic  value  true \n", GothicStartBoard},
  };
  for (const TCase& c : cases) {
    const TRun run = RunSession(GetParam().Name, std::string(c.Options) + "position startpos\nboard\n");
    EXPECT_EQ(run.Output, c.Board) << c.Options;
  }
}

// Interface castling moves in "position" lines, per variant, seen on the board.
TEST(Castling, PositionLinesUseTheVariantsNotation) {
  struct TCase {
    const char* Setup;
    const char* Position;
    int Rank;  // 1 or 8
    const char* Expected;
  };
  const char* r10 = "position fen r4k3r/10/10/10/10/10/10/R4K3R w KQkq - 0 1 moves ";
  const char* opening = "position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 ";
  const TCase cases[] = {
      {"", "position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1", 1, "R N B Q . R K . # #"},
      {"", "position fen r3k3/8/8/8/8/8/8/4K3 b q - 0 1 moves e8c8", 8, ". . k r . . . . # #"},
      {"setoption name UCI_Chess960 value true", "position fen k7/8/8/8/8/8/8/RK6 w Q - 0 1 moves b1a1", 1,
       ". . K R . . . . # #"},
      {"setoption name UCI_Variant value chess960", "position fen k7/8/8/8/8/8/8/RK6 w Q - 0 1 moves b1a1", 1,
       ". . K R . . . . # #"},
      // Without conversion a two-square king step is no move: it is dropped.
      {"setoption name UCI_Chess960 value true", "e1g1", 1, "R N B Q K . . R # # <-"},
      {"setoption name UCI_Variant value chess960", "e1g1", 1, "R N B Q K . . R # # <-"},
      {"setoption name UCI_Chess960 value true", "e1h1", 1, "R N B Q . R K . # #"},
      {"setoption name UCI_Capablanca value true", "f1i1 f8c8", 1, "R . . . . . . R K . <-"},
      {"setoption name UCI_Capablanca value true", "f1i1 f8c8", 8, ". . k r . . . . . r"},
      {"setoption name UCI_Gothic value true", "f1c1 f8i8", 1, ". . K R . . . . . R <-"},
      {"setoption name UCI_Gothic value true", "f1c1 f8i8", 8, "r . . . . . . r k ."},
      {"setoption name UCI_Caparandom value true", "f1j1 f8a8", 1, "R . . . . . . R K . <-"},
      {"setoption name UCI_Caparandom value true", "f1j1 f8a8", 8, ". . k r . . . . . r"},
      {"setoption name UCI_Caparandom value true", "f1i1", 1, "R . . . . K . . . R <-"},
      {"setoption name UCI_CapaRandom value true", "f1j1 f8a8", 1, "R . . . . . . R K . <-"},
  };
  for (const TCase& c : cases) {
    std::string position = c.Position;
    if (position.find("position") != 0) position = (position.starts_with("e1") ? opening : r10) + position;
    const TRun run = RunSession("orvane-random", std::string(c.Setup) + "\n" + position + "\nboard\n");
    const std::vector<std::string> lines = Lines(run.Output);
    ASSERT_EQ(lines.size(), 15u) << run.Output;
    EXPECT_EQ(lines[3 + (8 - c.Rank)], "  " + std::to_string(c.Rank) + "   " + c.Expected)
        << c.Setup << " / " << position << "\n"
        << run.Output;
  }
}

// UCI_Chess960 is a flag beside the variant, set before or after UCI_Variant
// (python-chess and fairy-stockfish describe Capablanca random as capablanca
// with the flag). Each row runs its two option lines in both orders and checks
// the start position and how a castling move string is read: "castle" when
// the king step castles (e1g1, f1i1), "step" when only king onto rook does
// (the king step is then refused: no such move).
TEST(Chess960Flag, TheVariantDoesNotDependOnTheOrderOfTheOptions) {
  struct TCase {
    const char* First;
    const char* Second;
    const std::string& StartBoard;
    bool TenFiles;  // the castling position's width
    bool KingStepCastles;
  };
  const std::string flagOn = "setoption name UCI_Chess960 value true";
  const std::string flagOff = "setoption name UCI_Chess960 value false";
  auto variant = [](const char* name) { return std::string("setoption name UCI_Variant value ") + name; };
  const std::string chess = variant("chess"), capablanca = variant("capablanca"), gothic = variant("gothic"),
                    fischerandom = variant("fischerandom"), caparandom = variant("caparandom");
  const std::string capablancaCheck = "setoption name UCI_Capablanca value true";
  const std::string gothicCheck = "setoption name UCI_Gothic value true";
  const TCase cases[] = {
      {chess.c_str(), flagOn.c_str(), ChessStartBoard, false, false},
      {capablanca.c_str(), flagOn.c_str(), CapablancaStartBoard, true, false},
      {gothic.c_str(), flagOn.c_str(), GothicStartBoard, true, false},
      {capablancaCheck.c_str(), flagOn.c_str(), CapablancaStartBoard, true, false},
      {gothicCheck.c_str(), flagOn.c_str(), GothicStartBoard, true, false},
      {chess.c_str(), flagOff.c_str(), ChessStartBoard, false, true},
      {capablanca.c_str(), flagOff.c_str(), CapablancaStartBoard, true, true},
      {gothic.c_str(), flagOff.c_str(), GothicStartBoard, true, true},
      // The random variants by name play as they always did, flag or not.
      {fischerandom.c_str(), flagOn.c_str(), ChessStartBoard, false, false},
      {fischerandom.c_str(), flagOff.c_str(), ChessStartBoard, false, false},
      {caparandom.c_str(), flagOn.c_str(), ChessStartBoard, true, false},
      {caparandom.c_str(), flagOff.c_str(), ChessStartBoard, true, false},
  };
  for (const TCase& c : cases) {
    const std::string castling = c.TenFiles ? "position fen r4k3r/10/10/10/10/10/10/R4K3R w KQkq - 0 1 moves f1i1"
                                            : "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1g1";
    const std::string castled = c.TenFiles ? "R . . . . . . R K ." : "R . . . . R K . # #";
    // King onto rook: a two-square king step is no move at all, refused.
    const std::string stepped = c.TenFiles ? "R . . . . K . . . R <-" : "R . . . K . . R # # <-";
    for (const bool swapped : {false, true}) {
      const std::string options = swapped ? std::string(c.Second) + "\n" + c.First : std::string(c.First) + "\n" + c.Second;
      const TRun run =
          RunSession("orvane-random", options + "\nposition startpos\nboard\n" + castling + "\nboard\n");
      const std::vector<std::string> lines = Lines(run.Output);
      ASSERT_EQ(lines.size(), 30u) << options << "\n" << run.Output;
      EXPECT_EQ(run.Output.substr(0, c.StartBoard.size()), c.StartBoard) << options;
      EXPECT_EQ(lines[25], "  1   " + (c.KingStepCastles ? castled : stepped)) << options << "\n" << run.Output;
    }
  }
}

// The flag off again returns to the variant without it.
TEST(Chess960Flag, OffReturnsToThePlainVariant) {
  const std::string run =
      RunSession("orvane-random",
                 "setoption name UCI_Variant value capablanca\nsetoption name UCI_Chess960 value true\n"
                 "setoption name UCI_Chess960 value false\n"
                 "position fen r4k3r/10/10/10/10/10/10/R4K3R w KQkq - 0 1 moves f1i1\nboard\n")
          .Output;
  EXPECT_NE(run.find("  1   R . . . . . . R K .\n"), std::string::npos) << run;
}

// Castling is the only legal move: both programs must play it, king onto rook.
TEST_P(BothPrograms, PlaysTheOnlyMoveCastlingInRandomVariants) {
  struct TCase {
    const char* Setup;
    const char* Fen;
    const char* Expected;
  };
  const char* fen8 = "k4r2/8/8/8/8/7p/7P/6KR w K - 0 1";
  const char* fen10 = "k6r2/10/10/10/10/9p/9P/8KR w K - 0 1";
  const TCase cases[] = {
      {"setoption name UCI_Chess960 value true", fen8, "bestmove g1h1"},
      {"setoption name UCI_Variant value chess960", fen8, "bestmove g1h1"},
      {"setoption name UCI_Variant value fischerandom", fen8, "bestmove g1h1"},
      {"setoption name UCI_Caparandom value true", fen10, "bestmove i1j1"},
      {"setoption name UCI_Variant value caparandom", fen10, "bestmove i1j1"},
  };
  for (const TCase& c : cases) {
    const TRun run = RunSession(GetParam().Name, std::string(c.Setup) + "\nposition fen " + c.Fen + "\ngo\n");
    EXPECT_EQ(run.Output, std::string(c.Expected) + "\n") << c.Setup;
  }
}

// A position with few legal moves, castling among them: asked often enough,
// orvane-random plays each, and castling leaves in the variant's notation.
TEST(Castling, BestmoveUsesTheVariantsNotation) {
  struct TCase {
    const char* Setup;
    const char* Fen;
    std::set<std::string> Moves;
  };
  const char* fen8 = "k2r4/8/8/8/6n1/2n4p/7P/4K2R w K - 0 1";
  const char* fen10 = "k3r5/10/10/10/10/3n3p1p/9P/5K3R w K - 0 1";
  const TCase cases[] = {
      {"", fen8, {"e1f1", "h1g1", "h1f1", "e1g1"}},
      {"setoption name UCI_Chess960 value true", fen8, {"e1f1", "h1g1", "h1f1", "e1h1"}},
      {"setoption name UCI_Variant value chess960", fen8, {"e1f1", "h1g1", "h1f1", "e1h1"}},
      {"setoption name UCI_Capablanca value true", fen10, {"f1g1", "j1i1", "j1h1", "j1g1", "f1i1"}},
      {"setoption name UCI_Gothic value true", fen10, {"f1g1", "j1i1", "j1h1", "j1g1", "f1i1"}},
      {"setoption name UCI_Caparandom value true", fen10, {"f1g1", "j1i1", "j1h1", "j1g1", "f1j1"}},
      {"setoption name UCI_Chess960 value true\nsetoption name UCI_Variant value capablanca", fen10,
       {"f1g1", "j1i1", "j1h1", "j1g1", "f1j1"}},
      {"setoption name UCI_Gothic value true\nsetoption name UCI_Chess960 value true", fen10,
       {"f1g1", "j1i1", "j1h1", "j1g1", "f1j1"}},
  };
  for (const TCase& c : cases) {
    std::string input = std::string(c.Setup) + "\nposition fen " + c.Fen + "\n";
    for (int i = 0; i < 80; ++i) input += "go\n";
    std::set<std::string> seen;
    for (const std::string& line : Lines(RunSession("orvane-random", input, {}, 80).Output))
      seen.insert(line.substr(9));
    EXPECT_EQ(seen, c.Moves) << c.Setup;
    // orvane's choice is one of them, in the same notation.
    const std::vector<std::string> best =
        Lines(RunSession("orvane", std::string(c.Setup) + "\nposition fen " + c.Fen + "\ngo\n").Output);
    ASSERT_EQ(best.size(), 1u);
    EXPECT_TRUE(c.Moves.contains(best[0].substr(9))) << c.Setup << ": " << best[0];
  }
}

// A move that cannot be played ends the move list; the position reached stands.
TEST(Position, StopsAtTheFirstMoveThatCannotBePlayed) {
  const std::string& afterE4 = AfterE4Board;
  struct TCase {
    const char* Input;
    const std::string& Board;
  };
  const TCase cases[] = {
      {"position startpos moves e2e4 e3e4 d7d5\n", afterE4},  // empty from-square
      {"position startpos moves e2e4 i7i5 d7d5\n", afterE4},  // off an 8-file board
      {"position startpos moves e2e4 d7d9 d7d5\n", afterE4},  // off the board
      {"position startpos moves e2e4\nposition startpos\n", ChessStartBoard},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(RunSession("orvane-random", std::string(c.Input) + "board\n").Output, c.Board) << c.Input;
}

// A position line the engine cannot take leaves no position, as before the
// first one: the old position must not be answered for. FENs without their
// counters are taken with 0 and 1.
TEST(Position, ARefusedLineLeavesNoPositionAndCountersMayBeLeftOut) {
  const std::string kings = "4k3/8/8/8/8/8/8/4K3";
  const std::string kingsBoard =
      BoardAnswer({". . . . k . . . # #", ". . . . . . . . # #", ". . . . . . . . # #", ". . . . . . . . # #",
                   ". . . . . . . . # #", ". . . . . . . . # #", ". . . . . . . . # #", ". . . . K . . . # # <-"},
                  "-", "-");
  const std::string afterKings = AfterKingsBoard();
  struct TCase {
    std::string Line;
    std::string Board;  // EmptyFrame: refused
  };
  const TCase cases[] = {
      {"position fen " + kings + " w - - -3 1", EmptyFrame},  // negative counter
      {"position fen " + kings + " w - - 0 -1", EmptyFrame},
      {"position fen " + kings + " W - - 0 1", EmptyFrame},         // side letter in capitals
      {"position fen 4k3/8/8/8/8/8/8/4KE2 w - - 0 1", EmptyFrame},  // no piece letter
      {"position fen " + kings + " w - - x 1", EmptyFrame},
      {"position fen " + kings + " w -", EmptyFrame},  // no en-passant field
      {"position fen", EmptyFrame},
      {"position", EmptyFrame},
      {"position startpo", EmptyFrame},
      {"position FEN " + kings + " w - - 0 1", EmptyFrame},
      {"position fen " + kings + " w - -", kingsBoard},
      {"position fen " + kings + " w - - 0", kingsBoard},
      {"position fen " + kings + " w - - moves e1e2 e8e7", afterKings},
      {"position fen " + kings + " w - - 7 moves e1e2 e8e7", afterKings},
  };
  for (const TCase& c : cases) {
    const TRun run = RunSession("orvane", "position startpos moves e2e4\n" + c.Line + "\ngo\nboard\n");
    const std::vector<std::string> lines = Lines(run.Output);
    ASSERT_FALSE(lines.empty()) << c.Line;
    if (c.Board == EmptyFrame) {
      EXPECT_EQ(lines[0], "bestmove 0000") << c.Line;
    } else {
      EXPECT_TRUE(IsBestMoveLine(lines[0]) && lines[0] != "bestmove 0000") << c.Line << ": " << lines[0];
    }
    EXPECT_EQ(run.Output.substr(lines[0].size() + 1), c.Board) << c.Line;
  }
}

// Promotion letters in either case; a pawn reaching the last rank without one
// becomes a queen. With a white queen on d8 the black king on h8 may not go to
// g8: the answers must all be legal.
TEST(Position, PromotionLettersInEitherCaseAndAQueenWithoutOne) {
  struct TCase {
    const char* Moves;
    const char* Rank8;
    const char* Rank1;
  };
  const TCase cases[] = {
      {"d7d8Q", ". . . Q . . . k # # <-", "K . . . . . . . # #"},
      {"d7d8q", ". . . Q . . . k # # <-", "K . . . . . . . # #"},
      {"d7d8", ". . . Q . . . k # # <-", "K . . . . . . . # #"},
      {"d7d8N", ". . . N . . . k # # <-", "K . . . . . . . # #"},
      {"d7d8R h8h7 a1a2 g2g1B", ". . . R . . . . # #", ". . . . . . b . # # <-"},
      {"d7d8R h8h7 a1a2 g2g1", ". . . R . . . . # #", ". . . . . . q . # # <-"},
  };
  for (const TCase& c : cases) {
    const TRun run = RunSession(
        "orvane-random", std::string("position fen 7k/3P4/8/8/8/8/6p1/K7 w - - 0 1 moves ") + c.Moves + "\nboard\n");
    const std::vector<std::string> lines = Lines(run.Output);
    ASSERT_EQ(lines.size(), 15u) << c.Moves << "\n" << run.Output;
    EXPECT_EQ(lines[3], std::string("  8   ") + c.Rank8) << c.Moves;
    EXPECT_EQ(lines[10], std::string("  1   ") + c.Rank1) << c.Moves;
  }
  for (const char* promotion : {"d7d8Q", "d7d8"}) {
    std::string input = std::string("position fen 7k/3P4/8/8/8/8/8/K7 w - - 0 1 moves ") + promotion + "\n";
    for (int i = 0; i < 20; ++i) input += "go\n";
    for (const std::string& line : Lines(RunSession("orvane", input).Output))
      EXPECT_TRUE(line == "bestmove h8g7" || line == "bestmove h8h7") << promotion << ": " << line;
  }
}

// 76 queens on 10x8 (queens-full-c of the bench's crowded boards with a few
// queens of the other colour): the search needs one to two seconds, so a 3 s
// think is still running when the lines come.
const char* const CrowdedFen =
    "kqqqqQqQqQ/qqQqqqQ2Q/QQQqQqqQqQ/QqQQqQQQQq/qqqqQQQQqQ/qQQqqqqQQq/qQqQQQQqQQ/QQqqQqqQQK b - - 0 1";

// Lines that change nothing are dropped at once during a think: "isready" and
// "stop" behind them are answered long before the think would end. The bound
// is far below the think and far above the few milliseconds they take.
TEST(Think, LinesThatChangeNothingDoNotHoldUpIsreadyOrStop) {
  const char* const cases[] = {"debug on", "", "ponderhit", "ucinewgame", "register later", "xyzzy", "uci"};
  for (const char* lines : cases) {
    TEngineProcess engine("orvane");
    engine.Line(std::string("position fen ") + CrowdedFen);
    engine.Line("go movetime 3000");
    // Sends the lines and then the command, and reads the answers to the lines.
    auto sendBefore = [&](const char* command) {
      engine.Line(lines);
      engine.Line(command);
      if (std::string(lines) != "uci") return;
      for (const std::string& line : Lines(UciAnswer(""))) EXPECT_EQ(engine.ReadLine(), line);
    };
    const auto sent = Clock::now();
    sendBefore("isready");
    EXPECT_EQ(engine.ReadLine(), "readyok") << lines;
    const double readyMs = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
    const auto stopped = Clock::now();
    sendBefore("stop");
    const std::string move = ReadBestMove(engine);
    const double stopMs = std::chrono::duration<double, std::milli>(Clock::now() - stopped).count();
    std::printf("[%s]: readyok after %.1f ms, bestmove %.1f ms after stop\n", lines, readyMs, stopMs);
    EXPECT_LT(readyMs, 1500) << lines;
    EXPECT_LT(stopMs, 1500) << lines;
    EXPECT_NE(move, "0000");
  }
}

// Lines up to and with the first that starts with prefix (all that came
// when the output ended or stalled first).
std::vector<std::string> ReadThrough(TEngineProcess& engine, const std::string& prefix) {
  std::vector<std::string> lines;
  while (const std::optional<std::string> line = engine.ReadLine()) {
    lines.push_back(*line);
    if (line->starts_with(prefix)) break;
  }
  return lines;
}

// A think is over before its bestmove goes out: a line the GUI sends after
// reading bestmove runs at once, so "board" then "isready" answer in order.
TEST_P(BothPrograms, ALineSentAfterBestmoveRunsAtOnce) {
  TEngineProcess engine(GetParam().Name);
  for (int i = 0; i < 60; ++i) {
    engine.Write("position startpos\ngo\n");
    const std::vector<std::string> thought = ReadThrough(engine, "bestmove");
    ASSERT_TRUE(!thought.empty() && thought.back().starts_with("bestmove"));
    engine.Write("board\nisready\n");
    const std::vector<std::string> answered = ReadThrough(engine, "readyok");
    ASSERT_TRUE(!answered.empty() && answered.back() == "readyok");
    bool diagram = false;
    for (const std::string& line : answered) diagram = diagram || line.starts_with("  * En passant");
    ASSERT_TRUE(diagram) << "readyok came before the diagram, go " << i;
  }
}

TEST(Numbers, TooLargeForThirtyTwoBitsAreClamped) {
  const TRun run = RunSession("orvane-random",
                              "position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 99999999999 99999999999\n"
                              "go wtime 99999999999 btime 99999999999 winc 99999999999 binc 1\n"
                              "go movetime 99999999999999999999\nstop\nisready\n",
                              {}, 2);
  std::vector<std::string> lines = Lines(run.Output);
  ASSERT_EQ(lines.size(), 3u) << run.Output;
  EXPECT_EQ(std::erase(lines, "readyok"), 1u) << run.Output;
  EXPECT_TRUE(IsBestMoveLine(lines[0]));
  EXPECT_TRUE(IsBestMoveLine(lines[1]));
  // In wait mode the clamped budget holds the answer until "stop".
  TEngineProcess engine("orvane-random", {"-w"});
  engine.Line("position startpos");
  engine.Line("go movetime 99999999999");
  engine.Line("isready");
  EXPECT_EQ(engine.ReadLine(), "readyok");
  engine.Line("stop");
  ReadBestMove(engine);
}

// The interface went away: the program ends quietly, with status 0, even
// though its input is still open.
TEST_P(BothPrograms, EndsQuietlyWhenItsOutputIsClosed) {
  for (const char* script : {"uci\n", "position startpos\ngo\n", "isready\n"}) {
    TEngineProcess engine(GetParam().Name);
    engine.CloseOutput();
    engine.Write(script);
    const std::optional<int> status = engine.Wait(30);
    ASSERT_TRUE(status.has_value()) << "still running after: " << script;
    EXPECT_TRUE(EndedCleanly(status)) << script << " status " << *status;
  }
}

// Many searches and readyok answers, as fast as the pipe takes them: every
// line whole, one bestmove per go.
TEST_P(BothPrograms, ThousandAlternatingLinesKeepEveryLineWhole) {
  // orvane gets an ending with few moves so that 500 searches stay quick.
  std::string input =
      GetParam().Suffix[0] == '\0' ? "position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\n" : "position startpos\n";
  for (int i = 0; i < 500; ++i) input += "isready\ngo\n";
  const TRun run = RunSession(GetParam().Name, input, {}, 500);
  int ready = 0;
  int best = 0;
  for (const std::string& line : Lines(run.Output)) {
    if (line == "readyok") {
      ++ready;
    } else if (IsBestMoveLine(line)) {
      ++best;
    } else {
      ADD_FAILURE() << "broken line [" << line << "]";
    }
  }
  EXPECT_EQ(ready, 500);
  EXPECT_EQ(best, 500);
  EXPECT_EQ(run.Output.back(), '\n');
  EXPECT_TRUE(EndedCleanly(run.Status));
}

}  // namespace

namespace {

// The features of orvane-random.
const std::string XBoardFeatures =
    "feature done=0\n"
    "feature myname=\"Orvane " + std::string(OrvaneVersion) +
    " Random\" variants=\"normal,fischerandom,capablanca,caparandom,gothic\" setboard=1 usermove=1 ping=1 time=1 draw=0 "
    "sigint=0 sigterm=0 reuse=1 analyze=0 colors=0 san=0 playother=1\n"
    "feature option=\"Seed -spin 0 0 2147483647\"\n"
    "feature done=1\n";

// After "xboard" the lines are XBoard commands: bad ones are answered in
// XBoard's words and change nothing.
TEST(XBoard, BadCommandsAreAnsweredAndChangeNothing) {
  const TRun run = RunSession("orvane-random",
                              "xboard\nprotover 2\nnew\nvariant gothic\nforce\nusermove e2e5\nusermove zz\n"
                              "usermove\nsetboard nonsense\nfoo bar\nvariant xiangqi\nundo\nping 7\nboard\n");
  EXPECT_EQ(run.Output, XBoardFeatures +
                            "Illegal move: e2e5\nIllegal move: zz\nIllegal move: \ntellusererror Illegal position\n"
                            "Error (unknown command): foo bar\nError (unsupported variant): xiangqi\npong 7\n" +
                            GothicStartBoard);
  EXPECT_TRUE(EndedCleanly(run.Status));
}

// "new" is normal chess again, whatever variant the last game had: the
// variant switch that uci2wb does not pass on. Castling as XBoard sends it.
TEST(XBoard, NewReturnsToChessAndCastlingIsRead) {
  struct TCase {
    const char* Input;
    const char* Rank1;
  };
  const char* fen8 = "setboard r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1\n";
  const TCase cases[] = {
      {"variant gothic\nnew\n", "R N B Q K B N R # #"},
      {"variant fischerandom\nnew\nforce\n{fen}usermove e1g1\n", "R . . . . R K . # #"},
      {"variant fischerandom\nforce\n{fen}usermove e1h1\n", "R . . . . R K . # #"},
      {"variant fischerandom\nforce\n{fen}usermove O-O-O\n", ". . K R . . . R # #"},
      {"force\n{fen}usermove O-O\n", "R . . . . R K . # #"},
  };
  for (const TCase& c : cases) {
    std::string input = c.Input;
    if (const std::size_t at = input.find("{fen}"); at != std::string::npos) input.replace(at, 5, fen8);
    const TRun run = RunSession("orvane-random", "xboard\nnew\n" + input + "board\n");
    const std::vector<std::string> lines = Lines(run.Output);
    ASSERT_EQ(lines.size(), 15u) << c.Input << run.Output;
    EXPECT_EQ(lines[10].substr(0, 6 + std::string(c.Rank1).size()), std::string("  1   ") + c.Rank1) << c.Input;
  }
}

}  // namespace
