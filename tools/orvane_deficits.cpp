// What each move of a game gave away by the three-ply score: for every ply,
// the exact score of the best root move less that of the move played (both
// for the side that moved), the measure the levels ladder counts blunders by.
//
//   orvane-deficits < games
//
// One game a line: "VARIANT|START|MOVES", START being "startpos" or "fen
// <FEN>", MOVES the moves in the variant's interface notation, separated by
// blanks. The answer is one line a game: the deficits of its plies, separated
// by blanks. A mate counts 100000, being mated -100000, so that a missed mate
// or a move that allows one is a deficit past any material. A move that is not
// legal there ends the game's line with "?".
#include <array>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "chess/fen.h"
#include "chess/legal.h"
#include "chess/movegen.h"
#include "chess/notation.h"
#include "chess/variants.h"
#include "select/score.h"
#include "select/fastchoice.h"

namespace {

constexpr std::int32_t MateWorth = 100000;

std::int64_t Worth(std::int32_t score) {
  if (score == ScoreMax) return MateWorth;
  if (score == ScoreMin + 1) return -MateWorth;
  return score;
}

// The deficit of played (interface notation) in pos; -1 when it is not a legal move.
std::int64_t Deficit(const TPosition& pos, const std::string& played, const std::string& variant) {
  TMoveList moves;
  GenLegalMoves(moves, pos, true);
  std::array<std::int32_t, MaxMoves> scores;
  ExactRootScores(pos, moves.View(), TSearchLimits{}, scores.data());
  std::int64_t best = -2 * MateWorth;
  int index = -1;
  for (int i = 0; i < moves.Count; ++i) {
    best = std::max(best, Worth(scores[i]));
    if (OutputMove(pos, moves[i], variant) == played) index = i;
  }
  return index < 0 ? -1 : best - Worth(scores[index]);
}

std::string GameDeficits(const std::string& line) {
  const std::size_t bar1 = line.find('|');
  const std::size_t bar2 = line.find('|', bar1 + 1);
  if (bar1 == std::string::npos || bar2 == std::string::npos) return "?";
  const std::string variant = line.substr(0, bar1);
  const std::string start = line.substr(bar1 + 1, bar2 - bar1 - 1);
  TPosition pos = PositionFromFEN(start.starts_with("fen ") ? std::string_view(start).substr(4) : StartFEN(variant));
  std::istringstream moves(line.substr(bar2 + 1));
  std::string out;
  std::string move;
  while (moves >> move) {
    const std::int64_t deficit = Deficit(pos, move, variant);
    if (deficit < 0 || !PlayMove(pos, move, variant)) return out + "?";
    out += (out.empty() ? "" : " ") + std::to_string(deficit);
  }
  return out;
}

}  // namespace

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    try {
      std::cout << GameDeficits(line) << '\n' << std::flush;
    } catch (const std::exception& e) {
      std::cout << "? " << e.what() << '\n' << std::flush;
    }
  }
  return 0;
}
