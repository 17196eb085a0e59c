#include "web/worker.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "coach/request.h"
#include "engine/engine.h"
#include "log/format.h"
#include "rules/rulesquery.h"

namespace {

// The page's engine: made by main, ended by "quit".
std::unique_ptr<TEngine> Engine;
std::string LegalReply;               // the last rules answer, kept until the next query
std::vector<std::string> QueryMoves;  // the moves of the next rules query
std::uint64_t QuerySeed = 0;          // the seed of its "random" set-up
std::string CoachReply;               // the last coach answer, kept until the next question

std::string JsonList(const std::vector<std::string>& items) {
  std::string out = "[";
  for (const std::string& item : items) out += (out.size() > 1 ? "," : "") + JsonString(item);
  return out + "]";
}

std::string JsonInts(std::span<const int> items) {
  std::string out = "[";
  for (const int item : items) out += (out.size() > 1 ? "," : "") + std::to_string(item);
  return out + "]";
}

const char* JsonFlag(bool b) { return b ? "true" : "false"; }

// {"move","san"} and, for a castling, "castling" ("king" or "queen"),
// "kingTo" and "rookFrom".
std::string Json(const TLegalMove& move) {
  std::string out = R"({"move":)" + JsonString(move.Move) + R"(,"san":)" + JsonString(move.San);
  if (move.Castling != TCastlingSide::None)
    out += std::string(R"(,"castling":")") + (move.Castling == TCastlingSide::King ? "king" : "queen") +
           R"(","kingTo":)" + JsonString(move.KingTo) + R"(,"rookFrom":)" + JsonString(move.RookFrom);
  return out + "}";
}

std::string Json(const TRulesAnswer& answer) {
  if (!answer.Ok) return R"({"ok":false,"error":)" + JsonString(answer.Error) + "}";
  std::string legal = "[";
  for (const TLegalMove& move : answer.Legal) legal += (legal.size() > 1 ? "," : "") + Json(move);
  legal += "]";
  const std::string outcome = answer.Result.empty() ? "null"
                                                    : R"({"result":)" + JsonString(answer.Result) + R"(,"reason":)" +
                                                          JsonString(answer.Reason) + "}";
  return R"({"ok":true,"fen":)" + JsonString(answer.Fen) + R"(,"moves":)" + JsonList(answer.Moves) +
         R"(,"legal":)" + legal + R"(,"check":)" + JsonFlag(answer.Check) + R"(,"checkmate":)" +
         JsonFlag(answer.Checkmate) + R"(,"stalemate":)" + JsonFlag(answer.Stalemate) + R"(,"outcome":)" + outcome +
         R"(,"canMate":{"white":)" + JsonFlag(answer.WhiteCanMate) + R"(,"black":)" + JsonFlag(answer.BlackCanMate) +
         R"(},"fens":)" + JsonList(answer.Fens) + R"(,"sans":)" + JsonList(answer.Sans) + R"(,"startXfen":)" +
         JsonString(answer.StartXFen) + R"(,"levelElos":)" + JsonInts(answer.LevelElos) + "}";
}

}  // namespace

extern "C" {

// One command line of length bytes (it may hold NUL bytes, as a native line
// can). Returns 0 once "quit" has been handled; later lines are ignored.
EMSCRIPTEN_KEEPALIVE int OrvaneCommand(const char* line, int length) {
  if (!Engine) return 0;
  if (!Engine->Handle(std::string_view(line, static_cast<std::size_t>(length)))) Engine.reset();
  return Engine ? 1 : 0;
}

// The rules query, in two steps so that every text arrives whole, NUL bytes
// included: OrvaneRulesMove adds one move of length bytes; OrvaneLegal asks
// with the moves added since the last query and returns the answer as a JSON
// object text, valid until the next call.
EMSCRIPTEN_KEEPALIVE void OrvaneRulesMove(const char* move, int length) {
  QueryMoves.emplace_back(move, static_cast<std::size_t>(length));
}

// The seed of the next query's "random" set-up, in two 32-bit halves.
EMSCRIPTEN_KEEPALIVE void OrvaneRulesSeed(unsigned high, unsigned low) {
  QuerySeed = (std::uint64_t{high} << 32) | low;
}

EMSCRIPTEN_KEEPALIVE const char* OrvaneLegal(const char* variant, int variantLength, const char* fen, int fenLength) {
  LegalReply = Json(AnswerRulesQuery(std::string_view(variant, static_cast<std::size_t>(variantLength)),
                                     std::string_view(fen, static_cast<std::size_t>(fenLength)), QueryMoves, QuerySeed));
  QueryMoves.clear();
  QuerySeed = 0;
  return LegalReply.c_str();
}

// The coach's questions, with the moves added by OrvaneRulesMove since the
// last query: kind 0 reviews every move, 1 asks for a hint, 2 for the
// threat. Returns the answer as a JSON object text, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* OrvaneCoach(int kind, const char* variant, int variantLength, const char* fen,
                                             int fenLength) {
  const std::string_view variantText(variant, static_cast<std::size_t>(variantLength));
  const std::string_view fenText(fen, static_cast<std::size_t>(fenLength));
  CoachReply = kind == 0   ? ReviewAnswer(variantText, fenText, QueryMoves)
               : kind == 1 ? HintAnswer(variantText, fenText, QueryMoves)
                           : ThreatAnswer(variantText, fenText, QueryMoves);
  QueryMoves.clear();
  QuerySeed = 0;
  return CoachReply.c_str();
}
}

// Sets the engine up and returns; the runtime stays alive for the commands.
int main() {
  Engine = std::make_unique<TEngine>(WebProgram, false, false);
  return 0;
}
