#include "parser/patterns.h"

#include <boost/regex.hpp>

#include <algorithm>
#include <cctype>
#include <exception>
#include <limits>
#include <stdexcept>

#include "log/format.h"
#include "log/log.h"

namespace {

// Perl syntax; "^" and "$" stand only for the ends of the searched text, as
// the lines reaching the patterns hold no line breaks.
constexpr auto Syntax = boost::regex::perl | boost::regex::no_mod_m;

// One compiled pattern with the groups of its last search. The matcher keeps
// its backtracking states on the heap and gives up (raising) when a search
// would take more steps than it allows for the text's length; that is logged
// and counts as no match.
class TPattern {
 public:
  explicit TPattern(const char* source) : Source(source) {
    try {
      Code.assign(source, Syntax);
    } catch (const std::exception&) {
      throw std::logic_error(Format("pattern %s does not compile", source));
    }
  }
  TPattern(const TPattern&) = delete;
  TPattern& operator=(const TPattern&) = delete;

  // Searches text from start on; true when the pattern is found there.
  bool Search(std::string_view text, std::size_t start = 0) {
    Subject = text;
    Begin = text.data();
    // Characters before start are context, not the beginning of the text.
    const auto flags = start > 0 ? boost::match_prev_avail : boost::match_default;
    try {
      return boost::regex_search(Begin + start, Begin + text.size(), Groups, Code, flags);
    } catch (const std::exception& error) {
      LogAppend(Format(" ** Pattern [%s] gave up on a line of %zu characters: %s", Source, text.size(), error.what()),
                TLogTag::Note);
      return false;
    }
  }

  // Text of group n of the last successful search; empty when it took no part.
  std::string_view Group(int n) const {
    if (n < 0 || static_cast<std::size_t>(n) >= Groups.size() || !Groups[n].matched) return {};
    return Subject.substr(static_cast<std::size_t>(Groups[n].first - Begin),
                          static_cast<std::size_t>(Groups[n].second - Groups[n].first));
  }

  // Where the last successful search ended.
  std::size_t End() const { return static_cast<std::size_t>(Groups[0].second - Begin); }

 private:
  const char* Source;
  boost::regex Code;
  boost::cmatch Groups;
  std::string_view Subject;
  const char* Begin = nullptr;
};

// The two patterns, compiled once, in this order, when the program starts.
struct TPatterns {
  // "setoption name (.+) value (\w+)", searched from the first "setoption name "
  // only. That start is the leftmost match whenever the line has one (a later
  // start needs a " value <word>" further right, which the first start reaches
  // too), so results are the same, but a long line of repeated prefixes costs
  // one backtracking pass instead of one per prefix.
  TPattern SetOption{R"(^(?>.*?setoption name )(.+) value (\w+))"};
  // The counters may be left out, both or the last one (as EPD-style tools
  // write a FEN), but only where the FEN ends: "- -3 1" is no FEN without
  // counters followed by text.
  TPattern Fen{R"(position fen ([0-9ABCKNPQRabcknpqr/]+ [wb] [KQkqA-Ja-j\-]+ [a-j36\-]+))"
               R"((?: (\d+) (\d+)| (\d+)(?=$| moves\b)|(?=$| moves\b))( moves .+)?)"};
};

TPatterns Patterns;

}  // namespace

std::int32_t ClampedNumber(std::string_view digits) {
  constexpr std::int64_t Max = std::numeric_limits<std::int32_t>::max();
  std::int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > Max) return static_cast<std::int32_t>(Max);
  }
  return static_cast<std::int32_t>(value);
}

bool NextMoveWord(std::string_view& moves, std::string_view& word) {
  while (moves.starts_with(' ')) moves.remove_prefix(1);
  if (moves.empty()) return false;
  const std::size_t end = std::min(moves.find(' '), moves.size());
  word = moves.substr(0, end);
  moves.remove_prefix(end);
  return true;
}

bool ParseSetOption(std::string_view line, std::string& name, std::string& value) {
  name.clear();
  value.clear();
  if (!Patterns.SetOption.Search(line)) return false;
  name = Patterns.SetOption.Group(1);
  value = Patterns.SetOption.Group(2);
  return true;
}

std::string_view SetOptionValueText(std::string_view line) {
  constexpr std::string_view marker = " value ";
  const std::size_t at = line.rfind(marker);
  return at == std::string_view::npos ? std::string_view{} : line.substr(at + marker.size());
}

bool ParseStartPos(std::string_view line, std::string_view& moves) {
  // The second word may run on ("position startposx"); the list begins after it.
  const std::size_t second = line.find(' ');
  const std::size_t third = second == std::string_view::npos ? second : line.find(' ', second + 1);
  moves = third == std::string_view::npos ? std::string_view{} : line.substr(third + 1);
  if (moves == "moves" || moves.starts_with("moves ")) moves.remove_prefix(std::min<std::size_t>(moves.size(), 6));
  return line.starts_with("position startpos");
}

bool ParseFenPos(std::string_view line, std::string& fen, std::string_view& moves) {
  fen.clear();
  if (!Patterns.Fen.Search(line)) return false;
  const std::string_view halfMoves = !Patterns.Fen.Group(2).empty() ? Patterns.Fen.Group(2) : Patterns.Fen.Group(4);
  const std::string_view fullMoves = Patterns.Fen.Group(3);
  fen.append(Patterns.Fen.Group(1))
      .append(" ")
      .append(halfMoves.empty() ? "0" : halfMoves)
      .append(" ")
      .append(fullMoves.empty() ? "1" : fullMoves);
  moves = Patterns.Fen.Group(5);
  moves.remove_prefix(std::min<std::size_t>(moves.size(), std::string_view(" moves ").size()));
  return true;
}

TGoParams ParseGo(std::string_view line) {
  struct TKeyword {
    std::string_view Name;
    std::optional<std::int32_t> TGoParams::*Field;
    bool Time;  // a time takes a minus sign, and then counts as 0
  };
  static constexpr TKeyword Keywords[] = {
      {"wtime", &TGoParams::WhiteTime, true},      {"btime", &TGoParams::BlackTime, true},
      {"winc", &TGoParams::WhiteIncrement, true},  {"binc", &TGoParams::BlackIncrement, true},
      {"movestogo", &TGoParams::MovesToGo, false}, {"movetime", &TGoParams::MoveTime, true},
  };
  auto isDigits = [](std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  TGoParams go;
  std::string_view previous;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    const std::string_view token = line.substr(at, end - at);
    const bool number = isDigits(token);
    // A clock that has run out, as some GUIs send it.
    const bool negative = token.starts_with('-') && isDigits(token.substr(1));
    for (const TKeyword& keyword : Keywords) {
      std::optional<std::int32_t>& field = go.*keyword.Field;
      if (previous != keyword.Name || field) continue;
      if (number) field = ClampedNumber(token);
      else if (negative && keyword.Time) field = 0;
    }
    previous = token;
    at = end + 1;
  }
  return go;
}

std::string FoldBlanks(std::string_view line) {
  std::string folded(line);
  FoldBlanksInPlace(folded);
  return folded;
}

void FoldBlanksInPlace(std::string& line) {
  std::size_t out = 0;
  bool blank = false;
  for (const char c : line) {
    if (c == ' ' || c == '\t') {
      blank = out > 0;
      continue;
    }
    if (blank) line[out++] = ' ';
    blank = false;
    line[out++] = c;
  }
  line.resize(out);
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}
