/*
 * Writes a TPgnGame back as PGN and reads or sets its tags. WritePgnGame prints each tag with its
 * value escaped and a blank line, then passes the opening comments, the numbered moves with their
 * NAGs, comments and variations, and the result through a TWrapper.
 */
#include <string>

#include "pgn/pgn.h"

namespace {

// Tag values escape backslash and quote.
std::string Escaped(std::string_view value) {
  std::string out;
  for (const char c : value) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

// A comment may not hold its own closing brace.
std::string CommentText(std::string_view text) {
  std::string out;
  // Line feeds become blanks too, so the comment stays within the wrapped line it is added to.
  for (const char c : text) out += c == '}' ? ')' : c == '\n' ? ' ' : c;
  return "{" + out + "}";
}

// Move text tokens joined into lines shorter than 80 columns.
class TWrapper {
 public:
  void Add(const std::string& token) {
    if (!Current.empty() && Current.size() + 1 + token.size() >= 80) Flush();
    Current += (Current.empty() ? "" : " ") + token;
  }
  std::string Finish() {
    Flush();
    return Out;
  }

 private:
  void Flush() {
    if (!Current.empty()) Out += Current + "\n";
    Current.clear();
  }
  std::string Current;
  std::string Out;
};

}  // namespace

std::string TagValue(const TPgnGame& game, std::string_view name) {
  for (const auto& [tag, value] : game.Tags)
    if (tag == name) return value;
  return "";
}

void SetTag(TPgnGame& game, std::string_view name, std::string_view value) {
  for (auto& [tag, old] : game.Tags)
    if (tag == name) {
      old = value;
      return;
    }
  game.Tags.emplace_back(name, value);
}

std::string WritePgnGame(const TPgnGame& game, int firstMove, bool blackFirst) {
  std::string out;
  for (const auto& [tag, value] : game.Tags) out += "[" + tag + " \"" + Escaped(value) + "\"]\n";
  out += "\n";
  TWrapper text;
  for (const std::string& comment : game.Comments) text.Add(CommentText(comment));
  // After a comment, a NAG or a variation black's move gets its number again.
  bool interrupted = true;
  for (std::size_t i = 0; i < game.Moves.size(); ++i) {
    const TPgnMove& move = game.Moves[i];
    // With blackFirst and firstMove 12, move 0 is black's numbered 12 and move 1 is white's
    // numbered 13; interrupted starts true, so that first black move is written "12... ".
    const bool black = (i % 2 == 1) != blackFirst;
    const int number = firstMove + static_cast<int>((i + (blackFirst ? 1 : 0)) / 2);
    if (!black) text.Add(std::to_string(number) + ". " + move.San);
    else if (interrupted) text.Add(std::to_string(number) + "... " + move.San);
    else text.Add(move.San);
    for (const int nag : move.Nags) text.Add("$" + std::to_string(nag));
    for (const std::string& comment : move.Comments) text.Add(CommentText(comment));
    for (const std::string& variation : move.Variations) text.Add(variation);
    interrupted = !move.Nags.empty() || !move.Comments.empty() || !move.Variations.empty();
  }
  text.Add(game.Result);
  return out + text.Finish() + "\n";
}
