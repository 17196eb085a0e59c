// Game records in PGN: reading the games of a text (tags, moves as written,
// comments, NAGs and variations kept as text) and writing them back. What
// the moves mean is asked of the chess rules elsewhere (pgn/replay.h).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct TPgnMove {
  std::string San;                    // as written, without its suffix marks
  std::vector<int> Nags;              // $n after it, and !, ?, !?, ... read as their NAGs
  std::vector<std::string> Comments;  // {...} and ;... after it, in order
  std::vector<std::string> Variations;  // (...) after it, as written
};

struct TPgnGame {
  std::vector<std::pair<std::string, std::string>> Tags;  // in the order written
  std::vector<std::string> Comments;                      // before the first move
  std::vector<TPgnMove> Moves;
  std::string Result = "*";  // the termination marker; "*" when none was written
  int Line = 1;              // where the game starts in the text, for messages
};

// The value of tag name in game, or "" when it has none.
std::string TagValue(const TPgnGame& game, std::string_view name);
// Sets tag name, in its place when the game has it, else at the end.
void SetTag(TPgnGame& game, std::string_view name, std::string_view value);

// Every game of text: a game ends at its termination marker, or where the
// tags of the next one begin. Text that is no game (blank lines, a % escape
// line) is skipped; an unfinished comment or variation runs to the end.
std::vector<TPgnGame> ReadPgnGames(std::string_view text);

// The game as PGN export writes it: tags, a blank line, the move text
// wrapped before 80 columns with move numbers from firstMove (the set-up's
// move number) and blackFirst, the result, a blank line.
std::string WritePgnGame(const TPgnGame& game, int firstMove, bool blackFirst);
