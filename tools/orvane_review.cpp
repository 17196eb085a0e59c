// orvane-review: reviews the games of a PGN file the way the coach judges a
// move, and writes them back annotated.
//
//   orvane-review [--time] [FILE]
//
// Reads FILE, or standard input without one (or for "-"). Every game whose
// moves it can read is written to standard output with each move kept: a
// NAG ($6 ?!, $2 ?, $4 ??) and a comment with the reason and the better
// move after each inaccuracy, mistake and blunder, and each side's counts in
// the first comment and in the tags WhiteCoach and BlackCoach. A game it
// cannot read (an unknown variant, a bad FEN, a move that is not legal) is
// left out with a message on standard error naming the game and the move;
// the exit status is then 1. With --time, how long the review took goes to
// standard error.
//
//   orvane-review --moves
//
// answers the review as the web edition asks it, for scripts: each input
// line "VARIANT<tab>FEN<tab>MOVES" (FEN may be startpos, MOVES in the
// variant's interface notation, blank-separated) gets one line of JSON, the
// answer of ReviewAnswer (coach/request.h).
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "coach/request.h"
#include "coach/review.h"
#include "pgn/pgn.h"
#include "pgn/replay.h"

namespace {

struct TOptions {
  bool Time = false;
  bool Moves = false;
  std::string File = "-";
};

bool ReadOptions(int argc, char** argv, TOptions& options) {
  bool fileSeen = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--time") {
      options.Time = true;
    } else if (arg == "--moves") {
      options.Moves = true;
    } else if ((arg.starts_with("-") && arg != "-") || fileSeen) {
      return false;
    } else {
      options.File = arg;
      fileSeen = true;
    }
  }
  return true;
}

bool ReadInput(const std::string& file, std::string& text) {
  if (file == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// "game 2 (Alice - Bob, line 14)".
std::string GameName(const TPgnGame& game, int index) {
  return "game " + std::to_string(index) + " (" + TagValue(game, "White") + " - " + TagValue(game, "Black") +
         ", line " + std::to_string(game.Line) + ")";
}

// Reviews one game into out; false, with a message, when it cannot be read.
bool ReviewOne(TPgnGame game, int index, std::string& out, int& plies) {
  const TReplayedGame replayed = ReplayGame(game);
  if (!replayed.Error.empty()) {
    std::cerr << "orvane-review: " << GameName(game, index) << ": " << replayed.Error << "\n";
    return false;
  }
  const TGameReview review = ReviewGame(replayed.Start, replayed.Moves);
  AnnotateGame(game, replayed.Start, replayed.Moves, review);
  out += WritePgnGame(game, replayed.Start.FullMoveNumber, replayed.Start.BlackToMove);
  plies += static_cast<int>(replayed.Moves.size());
  return true;
}

// The --moves loop: one JSON answer per line of standard input.
void AnswerMoveLines() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream fields(line);
    std::string variant, fen, moveText, move;
    std::getline(fields, variant, '\t');
    std::getline(fields, fen, '\t');
    std::getline(fields, moveText);
    std::vector<std::string> moves;
    std::istringstream words(moveText);
    while (words >> move) moves.push_back(move);
    std::cout << ReviewAnswer(variant, fen, moves) << std::endl;
  }
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  if (!ReadOptions(argc, argv, options)) {
    std::cerr << "usage: orvane-review [--time] [FILE]\n";
    return 2;
  }
  if (options.Moves) {
    AnswerMoveLines();
    return 0;
  }
  std::string text;
  if (!ReadInput(options.File, text)) {
    std::cerr << "orvane-review: cannot read " << options.File << "\n";
    return 2;
  }
  using Clock = std::chrono::steady_clock;
  const auto since = [](Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  const auto start = Clock::now();
  bool allRead = true;
  int index = 0, plies = 0;
  std::string out;
  for (TPgnGame& game : ReadPgnGames(text)) {
    const auto gameStart = Clock::now();
    const int before = plies;
    allRead = ReviewOne(std::move(game), ++index, out, plies) && allRead;
    if (options.Time)
      std::fprintf(stderr, "orvane-review: game %d, %d plies in %.1f ms\n", index, plies - before, since(gameStart));
  }
  const double ms = since(start);
  std::cout << out << std::flush;
  if (options.Time)
    std::fprintf(stderr, "orvane-review: %d games, %d plies in %.1f ms (%.3f ms a ply)\n", index, plies, ms,
                 plies > 0 ? ms / plies : 0.0);
  return allRead ? 0 : 1;
}
