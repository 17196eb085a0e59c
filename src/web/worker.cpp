#include "web/worker.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/rulesquery.h"

namespace {

bool Quitted = false;
std::string LegalReply;  // the last rules answer, kept until the next query

// text as a JSON string literal.
std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + '"';
}

std::string Json(const TRulesAnswer& answer) {
  if (!answer.Ok) return R"({"ok":false,"error":)" + JsonString(answer.Error) + "}";
  std::string moves = "[";
  for (const std::string& move : answer.Moves) moves += (moves.size() > 1 ? "," : "") + JsonString(move);
  moves += "]";
  auto flag = [](bool b) { return b ? "true" : "false"; };
  return R"({"ok":true,"fen":)" + JsonString(answer.Fen) + R"(,"moves":)" + moves + R"(,"check":)" +
         flag(answer.Check) + R"(,"checkmate":)" + flag(answer.Checkmate) + R"(,"stalemate":)" +
         flag(answer.Stalemate) + "}";
}

// Lines separated by LF (the glue joins the move array that way).
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

}  // namespace

extern "C" {

// One command line of length bytes (it may hold NUL bytes, as a native line
// can). Returns 0 once "quit" has been handled; later lines are ignored.
EMSCRIPTEN_KEEPALIVE int OrvaneCommand(const char* line, int length) {
  if (Quitted) return 0;
  if (!HandleCommand(std::string_view(line, static_cast<std::size_t>(length)))) {
    StopEngine();
    Quitted = true;
  }
  return Quitted ? 0 : 1;
}

// The rules query; moves are separated by line feeds. Returns the answer as a
// JSON object text, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* OrvaneLegal(const char* variant, const char* fen, const char* moves) {
  const std::vector<std::string> list = SplitLines(moves);
  LegalReply = Json(AnswerRulesQuery(variant, fen, list));
  return LegalReply.c_str();
}
}

// Sets the engine up and returns; the runtime stays alive for the commands.
int main() {
  StartEngine(WebProgram, false);
  return 0;
}
