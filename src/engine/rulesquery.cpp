#include "engine/rulesquery.h"

#include <algorithm>
#include <exception>

#include "chess/attack.h"
#include "chess/fen.h"
#include "chess/legal.h"
#include "chess/notation.h"
#include "chess/variants.h"
#include "parser/patterns.h"

namespace {

// The legal moves of pos in the variant's notation.
TStrArray InterfaceMoves(const TPosition& pos, std::string_view variant) {
  TStrArray moves = LegalMoves(pos, true);
  for (std::string& move : moves) move = OutputMove(pos, move, variant);
  return moves;
}

// The answer for pos: its FEN, legal moves and end of game.
TRulesAnswer Describe(const TPosition& pos, std::string_view variant) {
  TRulesAnswer answer;
  answer.Ok = true;
  answer.Fen = WriteFEN(pos);
  answer.Moves = InterfaceMoves(pos, variant);
  answer.Check = InCheck(pos);
  answer.Checkmate = answer.Moves.empty() && answer.Check;
  answer.Stalemate = answer.Moves.empty() && !answer.Check;
  return answer;
}

TRulesAnswer Refused(std::string error) {
  TRulesAnswer answer;
  answer.Error = std::move(error);
  return answer;
}

}  // namespace

bool AcceptFEN(std::string_view fen, TPosition& pos, std::string& error) {
  const std::string folded = FoldBlanks(fen);
  // The command's own pattern decides what a FEN is. It ignores text after
  // the FEN, so a move list with one marker move is put behind: the text is
  // the whole FEN exactly when the pattern hands back that one move, and
  // holds no move list of its own (no FEN field has the letter m).
  std::string found;
  const std::string line = "position fen " + folded + " moves a1a1";
  std::string_view marker;
  if (folded.find('m') != std::string::npos || !ParseFenPos(line, found, marker) || marker != "a1a1") {
    error = "not a FEN the engine takes: " + folded.substr(0, 100) + (folded.size() > 100 ? "..." : "");
    return false;
  }
  try {
    pos = PositionFromFEN(found);
  } catch (const TFenError& fault) {
    error = fault.what();
    return false;
  }
  return true;
}

TRulesAnswer AnswerRulesQuery(std::string_view variantName, std::string_view fen, std::span<const std::string> moves) {
  try {
    const TVariant* variant = FindVariant(variantName);
    if (variant == nullptr) return Refused("unknown variant: " + std::string(variantName));
    TPosition pos{};
    std::string error;
    if (fen == "startpos") {
      pos = PositionFromFEN(variant->StartFEN);
    } else if (!AcceptFEN(fen, pos, error)) {
      return Refused(error);
    }
    for (std::size_t i = 0; i < moves.size(); ++i) {
      const std::string move = Lower(moves[i]);
      const TStrArray legal = InterfaceMoves(pos, variant->Name);
      if (std::find(legal.begin(), legal.end(), move) == legal.end())
        return Refused("move " + std::to_string(i + 1) + " (" + moves[i] + ") is not legal in " + WriteFEN(pos));
      PlayMove(pos, move, variant->Name);
    }
    return Describe(pos, variant->Name);
  } catch (const std::exception& fault) {
    return Refused(std::string("the query failed: ") + fault.what());
  } catch (...) {
    return Refused("the query failed");
  }
}
