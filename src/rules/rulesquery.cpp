#include "rules/rulesquery.h"

#include <algorithm>
#include <array>
#include <exception>

#include "chess/attack.h"
#include "chess/fen.h"
#include "chess/gameend.h"
#include "chess/legal.h"
#include "chess/makemove.h"
#include "chess/movegen.h"
#include "chess/notation.h"
#include "chess/randomsetup.h"
#include "chess/setupfen.h"
#include "chess/variants.h"
#include "parser/patterns.h"

namespace {

// The legal moves of one position, packed and in the variant's notation.
struct TLegalList {
  TMoveList Packed;
  TStrArray Text;

  TLegalList(const TPosition& pos, std::string_view variant) {
    GenLegalMoves(Packed, pos, true);
    for (TMove move : Packed) Text.push_back(OutputMove(pos, move, variant));
  }
  std::span<const TMove> Span() const { return Packed.View(); }
  int Find(const std::string& move) const {
    const auto at = std::find(Text.begin(), Text.end(), move);
    return at == Text.end() ? -1 : static_cast<int>(at - Text.begin());
  }
};

TLegalMove Describe(const TPosition& pos, TMove move, const std::string& text, std::span<const TMove> legal) {
  TLegalMove facts{text, MoveSAN(pos, move, legal), CastlingSideOf(pos, move), "", ""};
  if (facts.Castling != TCastlingSide::None) {
    const int rank = RankOf(MoveFrom(move));
    const bool ten = HasTenFiles(pos);
    facts.KingTo = SquareName(facts.Castling == TCastlingSide::King ? (ten ? 8 : 6) : 2, rank);
    facts.RookFrom = SquareName(MoveTo(move));
  }
  return facts;
}

// The end of the game in the last position, in the order the rules rank them:
// mate and stalemate first, then the draws.
void Judge(TRulesAnswer& answer, const TPosition& pos, const std::vector<std::string>& keys) {
  const char* winner = pos.BlackToMove ? "1-0" : "0-1";
  answer.WhiteCanMate = CanMate(pos, false);
  answer.BlackCanMate = CanMate(pos, true);
  if (answer.Checkmate) {
    answer.Result = winner;
    answer.Reason = "checkmate";
    return;
  }
  const char* reason = answer.Stalemate                   ? "stalemate"
                       : pos.HalfMoveClock >= 100          ? "fifty-move rule"
                       : std::count(keys.begin(), keys.end(), keys.back()) >= 3 ? "threefold repetition"
                       : InsufficientMaterial(pos)         ? "insufficient material"
                                                           : nullptr;
  if (reason == nullptr) return;
  answer.Result = "1/2-1/2";
  answer.Reason = reason;
}

TRulesAnswer Refused(std::string error) {
  TRulesAnswer answer;
  answer.Error = std::move(error);
  return answer;
}

// The FEN of a position as other tools read it for the variant: KQkq where
// the castling rooks are always the outermost ones (chess, Capablanca,
// Gothic), the rooks' files in the random variants, whose rooks may stand
// anywhere.
std::string GameFEN(const TVariant& variant, const TPosition& pos) {
  return variant.RandomSetup ? WriteFEN(pos) : WriteXFEN(pos);
}

TRulesAnswer Play(const TVariant& variant, TPosition pos, std::span<const std::string> moves) {
  TRulesAnswer answer;
  answer.StartXFen = WriteXFEN(pos);
  answer.Fens.push_back(GameFEN(variant, pos));
  std::vector<std::string> keys;
  for (std::size_t i = 0;; ++i) {
    const TLegalList legal(pos, variant.Name);
    keys.push_back(RepetitionKey(pos, legal.Span()));
    if (i == moves.size()) {
      answer.Ok = true;
      answer.Fen = answer.Fens.back();
      answer.Moves = legal.Text;
      for (int m = 0; m < legal.Packed.Count; ++m)
        answer.Legal.push_back(Describe(pos, legal.Packed[m], legal.Text[m], legal.Span()));
      answer.Check = InCheck(pos);
      answer.Checkmate = legal.Packed.Count == 0 && answer.Check;
      answer.Stalemate = legal.Packed.Count == 0 && !answer.Check;
      Judge(answer, pos, keys);
      return answer;
    }
    const int found = legal.Find(Lower(moves[i]));
    if (found < 0)
      return Refused("move " + std::to_string(i + 1) + " (" + QuotedText(moves[i], 40) + ") is not legal in " +
                     answer.Fens.back());
    answer.Played.push_back(legal.Packed[found]);
    answer.Sans.push_back(MoveSAN(pos, legal.Packed[found], legal.Span()));
    MakeMove(pos, legal.Packed[found]);
    answer.Fens.push_back(GameFEN(variant, pos));
  }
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

TRulesAnswer AnswerRulesQuery(std::string_view variantName, std::string_view fen, std::span<const std::string> moves,
                              std::uint64_t seed) {
  try {
    const TVariant* variant = FindVariant(variantName);
    if (variant == nullptr) return Refused("unknown variant: " + QuotedText(variantName, 40));
    TPosition pos{};
    if (fen == "startpos") {
      pos = PositionFromFEN(variant->StartFEN);
    } else if (fen == "random") {
      if (!variant->RandomSetup) return Refused(std::string(variant->Name) + " has one start position, not random ones");
      pos = PositionFromFEN(RandomSetupFEN(RandomBackRank(variant->Files, seed)));
    } else if (std::string reason = ReadSetUpFEN(fen, *variant, pos); !reason.empty()) {
      return Refused("FEN not taken: " + reason);
    }
    TRulesAnswer answer = Play(*variant, pos, moves);
    answer.LevelElos = variant->LevelElos;
    return answer;
  } catch (const std::exception& fault) {
    return Refused(std::string("the query failed: ") + fault.what());
  } catch (...) {
    return Refused("the query failed");
  }
}
