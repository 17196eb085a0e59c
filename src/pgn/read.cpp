/*
 * Reads PGN text in one forward pass: Run looks at each character and hands tags, comments,
 * variations, escape lines and words to helpers that move At on, with Advance counting line feeds
 * into Line. One game is open at a time: StartGame opens it, EndGame moves it into Games, and a
 * result, a tag after moves or comments, or the end of the text closes it.
 */
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "pgn/pgn.h"

namespace {

// The NAG of a suffix mark: ! ? !! ?? !? ?! are $1 to $6.
int MarkNag(std::string_view mark) {
  // A mark's index plus one is its NAG, so this order matters: "!?" is index 4, NAG 5.
  constexpr std::array<std::string_view, 6> marks{"!", "?", "!!", "??", "!?", "?!"};
  for (std::size_t i = 0; i < marks.size(); ++i)
    if (mark == marks[i]) return static_cast<int>(i) + 1;
  return 0;
}

bool IsResult(std::string_view token) {
  return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

// Reads the games of a text one token at a time.
class TPgnReader {
 public:
  explicit TPgnReader(std::string_view text) : Text(text) {}
  std::vector<TPgnGame> Run();

 private:
  char Peek() const { return At < Text.size() ? Text[At] : '\0'; }
  bool Done() const { return At >= Text.size(); }
  void Advance() {
    if (Text[At] == '\n') ++Line;
    ++At;
  }
  // Text up to the closing character (not included; skipped).
  std::string Until(char close);
  std::string Tag(std::string& value);
  std::string Variation();
  std::string Word();
  void Note(std::string comment);
  void StartGame();
  void EndGame();
  void Token(const std::string& word);

  std::string_view Text;
  std::size_t At = 0;
  int Line = 1;
  bool InGame = false;
  TPgnGame Game;
  std::vector<TPgnGame> Games;
};

// When close never comes, this takes the rest of the text; the close is skipped only when it is
// found.
std::string TPgnReader::Until(char close) {
  std::string out;
  while (!Done() && Peek() != close) {
    out += Peek();
    Advance();
  }
  if (!Done()) Advance();
  return out;
}

// Called after '['. The value is appended to, so the caller passes it empty. [Event "A \"B\""]
// gives Event with value A "B"; [Event] gives an empty value.
std::string TPgnReader::Tag(std::string& value) {
  std::string name;
  while (!Done() && std::isspace(static_cast<unsigned char>(Peek()))) Advance();
  while (!Done() && !std::isspace(static_cast<unsigned char>(Peek())) && Peek() != '"' && Peek() != ']') {
    name += Peek();
    Advance();
  }
  while (!Done() && Peek() != '"' && Peek() != ']') Advance();
  if (Peek() == '"') {
    Advance();
    while (!Done() && Peek() != '"') {
      if (Peek() == '\\' && At + 1 < Text.size()) Advance();
      value += Peek();
      Advance();
    }
  }
  Until(']');
  return name;
}

// A variation with its nested ones and comments, as written.
std::string TPgnReader::Variation() {
  std::string out = "(";
  int depth = 1;
  while (!Done() && depth > 0) {
    const char c = Peek();
    if (c == '{') {
      Advance();
      out += "{" + Until('}') + "}";
      continue;
    }
    // Parentheses inside a {comment} do not count, as the branch above copies the comment whole;
    // the final ')' is kept in out.
    depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    out += c == '\n' ? ' ' : c;
    Advance();
  }
  return out;
}

// Run calls this only on a character that none of these stop at, so the word is never empty, which
// Token's word[0] relies on.
std::string TPgnReader::Word() {
  std::string word;
  while (!Done()) {
    const char c = Peek();
    if (std::isspace(static_cast<unsigned char>(c)) || c == '{' || c == '}' || c == '(' || c == ')' || c == '[' ||
        c == ';')
      break;
    word += c;
    Advance();
  }
  return word;
}

void TPgnReader::Note(std::string comment) {
  if (!InGame) StartGame();
  if (Game.Moves.empty()) Game.Comments.push_back(std::move(comment));
  else Game.Moves.back().Comments.push_back(std::move(comment));
}

void TPgnReader::StartGame() {
  Game = TPgnGame{};
  Game.Line = Line;
  InGame = true;
}

void TPgnReader::EndGame() {
  if (InGame) Games.push_back(std::move(Game));
  InGame = false;
}

// A move number, a result, a NAG or a move with its suffix marks.
void TPgnReader::Token(const std::string& word) {
  if (!InGame) StartGame();
  if (IsResult(word)) {
    Game.Result = word;
    EndGame();
    return;
  }
  if (word[0] == '$') {
    if (!Game.Moves.empty()) Game.Moves.back().Nags.push_back(std::atoi(word.c_str() + 1));
    return;
  }
  std::size_t start = 0;
  while (start < word.size() && (std::isdigit(static_cast<unsigned char>(word[start])) || word[start] == '.')) ++start;
  if (start == word.size()) return;  // a move number alone
  // "12.e4" and "12...e5": the number is written against the move.
  if (start > 0 && word[start - 1] != '.') start = 0;
  std::size_t end = word.size();
  while (end > start && (word[end - 1] == '!' || word[end - 1] == '?')) --end;
  TPgnMove move;
  move.San = word.substr(start, end - start);
  if (const int nag = MarkNag(std::string_view(word).substr(end))) move.Nags.push_back(nag);
  // A mark written apart, as in "e4 !", leaves an empty SAN; its NAG joins the last move.
  if (move.San.empty()) {
    if (!Game.Moves.empty()) Game.Moves.back().Nags.insert(Game.Moves.back().Nags.end(), move.Nags.begin(), move.Nags.end());
    return;
  }
  Game.Moves.push_back(std::move(move));
}

std::vector<TPgnGame> TPgnReader::Run() {
  while (!Done()) {
    const char c = Peek();
    const bool lineStart = At == 0 || Text[At - 1] == '\n';
    if (std::isspace(static_cast<unsigned char>(c)) || c == ')' || c == '}') {
      Advance();
    } else if (c == '%' && lineStart) {
      Until('\n');
    } else if (c == '[') {
      // Tags after moves or comments begin the next game; consecutive tags fill the same one.
      if (InGame && (!Game.Moves.empty() || !Game.Comments.empty())) EndGame();
      if (!InGame) StartGame();
      Advance();
      std::string value;
      std::string name = Tag(value);
      Game.Tags.emplace_back(std::move(name), std::move(value));
    } else if (c == '{') {
      Advance();
      Note(Until('}'));
    } else if (c == ';') {
      Advance();
      std::string comment = Until('\n');
      // A file written on Windows ends its lines with CR LF.
      if (!comment.empty() && comment.back() == '\r') comment.pop_back();
      Note(std::move(comment));
    } else if (c == '(') {
      Advance();
      std::string variation = Variation();
      // A variation before any move is read and dropped.
      if (InGame && !Game.Moves.empty()) Game.Moves.back().Variations.push_back(std::move(variation));
    } else {
      Token(Word());
    }
  }
  EndGame();
  return std::move(Games);
}

}  // namespace

std::vector<TPgnGame> ReadPgnGames(std::string_view text) { return TPgnReader(text).Run(); }
