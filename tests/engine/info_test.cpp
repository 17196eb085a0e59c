// End-to-end: the Info option and -i, the "debug on" trace, the strength
// options, and the levels as the programs play them.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "chess/fen.h"
#include "chess/legal.h"
#include "chess/notation.h"
#include "engine/engine_process.h"

namespace {

// Lines up to and including the next "bestmove" line.
std::vector<std::string> Answer(TEngineProcess& engine) {
  std::vector<std::string> lines;
  while (const std::optional<std::string> line = engine.ReadLine()) {
    lines.push_back(*line);
    if (line->starts_with("bestmove ")) break;
  }
  EXPECT_FALSE(lines.empty() || !lines.back().starts_with("bestmove ")) << "no bestmove in time";
  return lines;
}

std::vector<std::string> Think(TEngineProcess& engine, const std::string& setup, const std::string& go = "go") {
  engine.Write(setup + "\n" + go + "\n");
  return Answer(engine);
}

std::string Bestmove(const std::vector<std::string>& lines) { return lines.empty() ? "" : lines.back().substr(9); }

// Whether line has the words of pattern, where "#" stands for any whole
// number of digits and ".." for move.
bool Matches(const std::string& line, const std::string& pattern, const std::string& move) {
  std::istringstream got(line), want(pattern);
  std::string g, w;
  while (want >> w) {
    if (!(got >> g)) return false;
    if (w == "#") {
      if (g.empty() || g.find_first_not_of("0123456789") != std::string::npos) return false;
    } else if (g != (w == ".." ? move : w)) {
      return false;
    }
  }
  return !(got >> g);
}

}  // namespace

// One line before bestmove, as the issue gives it: a mate, a lost position,
// an ordinary one, material for orvane-random, nothing to play.
TEST(Info, OneLineBeforeBestmove) {
  struct TCase {
    const char* Program;
    const char* Position;
    const char* Pattern;  // the info line (Matches)
  };
  const TCase cases[] = {
      {"orvane", "position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1",
       "info depth 3 score mate 1 nodes # nps # time # pv a1a8"},
      // Black's one move, Kb8, lets Rh8 mate.
      {"orvane", "position fen k7/8/1K6/8/8/8/8/7R b - - 0 1",
       "info depth 3 score mate -1 nodes # nps # time # pv a8b8"},
      {"orvane", "position startpos", "info depth 3 score cp 0 nodes # nps # time # pv .."},
      {"orvane", "position fen 4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1",
       "info depth 3 score cp 500 nodes # nps # time # pv d1d5"},
      {"orvane", "position fen rnbqk2r/pppp1ppp/8/8/8/8/PPPP1PPP/RNBQK2R w KQkq - 0 1 moves e1g1",
       "info depth 3 score cp 0 nodes # nps # time # pv .."},
      {"orvane-random", "position startpos", "info depth 0 score cp 0 nodes 20 nps # time # pv .."},
      {"orvane-random", "position fen 4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1",
       "info depth 0 score cp -400 nodes # nps # time # pv .."},
      {"orvane-random", "position fen 4k3/8/8/3q4/8/8/8/3RK3 b - - 0 1",
       "info depth 0 score cp 400 nodes # nps # time # pv .."},
      // Mated and stalemated: no move, no pv.
      {"orvane", "position fen R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", "info depth 0 score mate 0 nodes 0 nps 0 time #"},
      {"orvane-random", "position fen k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", "info depth 0 score cp 0 nodes 0 nps 0 time #"},
  };
  for (const TCase& c : cases) {
    TEngineProcess engine(c.Program);
    const std::vector<std::string> lines = Think(engine, std::string("setoption name Info value true\n") + c.Position);
    ASSERT_EQ(lines.size(), 2u) << c.Program << " " << c.Position;
    EXPECT_TRUE(Matches(lines[0], c.Pattern, Bestmove(lines))) << c.Program << " " << c.Position << "\n" << lines[0];
    if (std::string(c.Pattern).find(" pv ") != std::string::npos) {
      EXPECT_TRUE(lines[0].ends_with(" pv " + Bestmove(lines))) << lines[0];
    }
  }
}

// The pv is in the variant's castling notation, like bestmove.
TEST(Info, PvInTheVariantsNotation) {
  TEngineProcess engine("orvane", {"-i"});
  const std::vector<std::string> lines =
      Think(engine, "setoption name UCI_Capablanca value true\nposition fen r4k3r/10/10/10/10/10/10/R4K3R w KQkq - 0 1",
            "go");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].ends_with(" pv " + Bestmove(lines))) << lines[0];
}

// Off by default: nothing but bestmove; -i and --info turn it on from the
// start, wait mode or not, and the option turns it off again.
TEST(Info, OffByDefaultOnWithTheSwitch) {
  struct TCase {
    std::vector<std::string> Args;
    bool Info;
  };
  const TCase cases[] = {{{}, false},          {{"-i"}, true},  {{"--info"}, true}, {{"-w", "-i"}, true},
                         {{"-i", "-w"}, true}, {{"-I"}, false}, {{"x"}, false}};
  for (const char* program : {"orvane", "orvane-random"}) {
    for (const TCase& c : cases) {
      TEngineProcess engine(program, c.Args);
      const std::vector<std::string> lines = Think(engine, "position startpos", "go wtime 100 btime 100");
      EXPECT_EQ(lines.size(), c.Info ? 2u : 1u) << program << " " << (c.Args.empty() ? "" : c.Args[0]);
      if (c.Info) {
        const std::vector<std::string> off = Think(engine, "setoption name Info value false\nposition startpos");
        EXPECT_EQ(off.size(), 1u) << program;
      }
    }
  }
}

// "debug on": the trace as info string lines before bestmove, the level
// first; "debug off" ends it. orvane-random has no trace.
TEST(Debug, TraceGoesOutAsInfoString) {
  TEngineProcess engine("orvane");
  const std::vector<std::string> traced = Think(engine, "debug on\nposition startpos moves e2e4");
  ASSERT_GE(traced.size(), 22u);
  EXPECT_EQ(traced[0], "info string level 20: 20 of 20 root moves decided");
  int roots = 0;
  int exact = 0;
  int candidates = 0;
  for (const std::string& line : traced) {
    if (line.starts_with("info string root ")) {
      // Every black move after e2e4 loses nothing: scored 0, or bounded
      // there where the search proved no more.
      const std::string move = line.substr(17, 4);
      EXPECT_TRUE(Matches(line, "info string root .. cp 0", move) ||
                  Matches(line, "info string root .. at most cp 0", move))
          << line;
      exact += Matches(line, "info string root .. cp 0", move);
      ++roots;
    }
    candidates += line.starts_with("info string candidate ");
  }
  EXPECT_EQ(roots, 20);
  EXPECT_GE(exact, 1);
  EXPECT_GE(candidates, 1);
  EXPECT_EQ(Think(engine, "debug off\nposition startpos").size(), 1u);

  TEngineProcess random("orvane-random");
  EXPECT_EQ(Think(random, "debug on\nposition startpos").size(), 1u);
}

// The strength options: Skill Level and UCI_Elo (with UCI_LimitStrength)
// set the level the trace shows; values they cannot take are ignored.
TEST(Strength, OptionsSetTheLevel) {
  struct TCase {
    const char* Setup;
    const char* Level;
  };
  const TCase cases[] = {
      {"", "20"},
      {"setoption name Skill Level value 7", "7"},
      {"setoption name skill level value 0", "0"},
      {"setoption name Skill Level value 21", "20"},
      {"setoption name Skill Level value x", "20"},
      {"setoption name Skill Level value 3\nsetoption name Skill Level value -1", "3"},
      {"setoption name UCI_Elo value 0", "20"},  // without UCI_LimitStrength
      {"setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 0", "0"},
      {"setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 1626", "20"},
      {"setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 1627", "20"},
      {"setoption name Skill Level value 4\nsetoption name UCI_LimitStrength value true\n"
       "setoption name UCI_LimitStrength value false",
       "4"},
      // The level follows the game played: Gothic with the flag is still
      // Gothic (its castling only is written king onto rook).
      {"setoption name UCI_Variant value gothic\nsetoption name UCI_LimitStrength value true\n"
       "setoption name UCI_Elo value 1000",
       "12"},
      {"setoption name UCI_Chess960 value true\nsetoption name UCI_Variant value gothic\n"
       "setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 1000",
       "12"},
      {"setoption name UCI_Chess960 value true\nsetoption name UCI_Variant value capablanca\n"
       "setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 1000",
       "17"},
  };
  for (const TCase& c : cases) {
    TEngineProcess engine("orvane");
    const std::vector<std::string> lines = Think(engine, std::string(c.Setup) + "\ndebug on\nposition startpos");
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines[0].starts_with(std::string("info string level ") + c.Level + ":")) << c.Setup << "\n" << lines[0];
  }
}

// A fixed Seed replays a game at level 5: against orvane-random on the same
// seed, from fresh processes; another seed gives another game.
TEST(Strength, AFixedSeedReplaysALevelFiveGame) {
  auto start = [](const char* program, const std::string& seed) {
    auto engine = std::make_unique<TEngineProcess>(program);
    engine->Line("setoption name Seed value " + seed);
    if (std::string(program) == "orvane") engine->Line("setoption name Skill Level value 5");
    return engine;
  };
  auto game = [&](const std::string& seed) {
    auto white = start("orvane", seed);
    auto black = start("orvane-random", seed);
    std::string moves;
    for (int ply = 0; ply < 60; ++ply) {
      TEngineProcess& engine = ply % 2 == 0 ? *white : *black;
      const std::string move = Bestmove(Think(engine, "position startpos moves" + moves, "go wtime 60000 btime 60000"));
      if (move == "0000" || move.empty()) break;
      moves += " " + move;
    }
    return moves;
  };
  const std::string first = game("20261214");
  // Long enough that a replay by chance is out of the question (level 5 may mate early).
  EXPECT_GE(std::count(first.begin(), first.end(), ' '), 20) << first;
  EXPECT_EQ(game("20261214"), first);
  EXPECT_NE(game("99"), first);
}

// Under a short cap every level answers a legal move, on a crowded 10x8 board.
TEST(Strength, EveryLevelAnswersLegallyUnderAShortCap) {
  const std::string fen = "4r4k/3aq3pp/3p1pc3/4n5/3P2C3/5A4/4Q2BPP/4R4K w - - 0 1";
  const TPosition pos = PositionFromFEN(fen);
  std::set<std::string> legal;
  TMoveList moves;
  GenLegalMoves(moves, pos, true);
  for (TMove move : moves) legal.insert(OutputMove(pos, move, "capablanca"));
  TEngineProcess engine("orvane");
  engine.Line("setoption name UCI_Variant value capablanca");
  for (int level = 0; level <= 20; ++level) {
    for (const char* go : {"go movetime 1", "go wtime 20 btime 20"}) {
      const std::string move = Bestmove(
          Think(engine, "setoption name Skill Level value " + std::to_string(level) + "\nposition fen " + fen, go));
      EXPECT_TRUE(legal.count(move)) << "level " << level << " " << go << ": " << move;
    }
  }
}

// Neither Info nor "debug on" changes what is chosen: the trace they print
// is filled on the same path, and draws nothing. The same seed gives the
// same moves at a level below 20 and at 20.
TEST(Info, TracingChoosesNoDifferently) {
  const char* positions[] = {"position startpos",
                             "position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 f8c5",
                             "position fen r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
                             "position fen 4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1"};
  for (const char* level : {"5", "20"}) {
    std::vector<std::string> answers[3];
    const char* setups[] = {"", "setoption name Info value true", "debug on"};
    for (int i = 0; i < 3; ++i) {
      TEngineProcess engine("orvane");
      engine.Line(std::string("setoption name Skill Level value ") + level);
      engine.Line("setoption name Seed value 4242");
      if (*setups[i] != '\0') engine.Line(setups[i]);
      for (int round = 0; round < 3; ++round)
        for (const char* position : positions) answers[i].push_back(Bestmove(Think(engine, position)));
    }
    EXPECT_EQ(answers[1], answers[0]) << "Info, level " << level;
    EXPECT_EQ(answers[2], answers[0]) << "debug on, level " << level;
  }
}
