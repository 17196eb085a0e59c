// Fuzz target: the rules query of the web edition.
//
// Input: the first line is the variant name, the second the FEN (or
// "startpos"), every further line one move string; lines end at LF only, so
// any other byte, NUL included, is part of its text. Whatever the input, the
// query must give one answer: a refusal with a reason, or a game whose every
// part agrees with the rest.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "checks.h"
#include "chess/fen.h"
#include "chess/variants.h"
#include "rules/rulesquery.h"

using fuzzcheck::NextLine;
using fuzzcheck::Require;

namespace {

constexpr std::size_t MaxMovesAsked = 64;  // keeps one input fast; longer games add no new paths

void CheckGame(const TRulesAnswer& answer, std::string_view variant, std::size_t moves, const std::string& input) {
  Require(!answer.Fen.empty() && answer.Error.empty(), "a game answer has a FEN and no error", input);
  Require(answer.Fens.size() == moves + 1 && answer.Sans.size() == moves, "one FEN per position, one SAN per move",
          input);
  Require(answer.Fens.back() == answer.Fen, "the last FEN is the position reached", input);
  // Written as other tools read the variant: KQkq where the rooks are the
  // outermost ones, the rooks' files in the random variants.
  const TVariant* known = FindVariant(variant);
  const TPosition reached = PositionFromFEN(answer.Fen);
  const std::string again = known != nullptr && known->RandomSetup ? WriteFEN(reached) : WriteXFEN(reached);
  Require(again == answer.Fen, "the FEN reads back to itself", input);
  Require(answer.Legal.size() == answer.Moves.size(), "every legal move described", input);
  for (std::size_t i = 0; i < answer.Moves.size(); ++i)
    Require(answer.Legal[i].Move == answer.Moves[i] && !answer.Legal[i].San.empty(), "legal move facts in order",
            input);
  Require(answer.Result.empty() == answer.Reason.empty(), "a result comes with its reason", input);
  Require(!answer.Moves.empty() || !answer.Result.empty(), "no legal move ends the game", input);
  Require(answer.Checkmate == (answer.Reason == "checkmate"), "checkmate is the reason exactly when mated", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string_view variant = NextLine(rest);
  const std::string_view fen = NextLine(rest);
  std::vector<std::string> moves;
  while (!rest.empty() && moves.size() < MaxMovesAsked) moves.emplace_back(NextLine(rest));

  const TRulesAnswer answer = AnswerRulesQuery(variant, fen, moves);
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (answer.Ok)
    CheckGame(answer, variant, moves.size(), input);
  else
    Require(!answer.Error.empty() && answer.Fen.empty() && answer.Moves.empty(), "a refusal says why, and only that",
            input);
  return 0;
}
