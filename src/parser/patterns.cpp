#include "parser/patterns.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

#include "log/format.h"
#include "log/log.h"

namespace {

// Bounds every search attempt (the count starts again at each start position):
// an attempt that would run away gives up, logged, as no match.
constexpr std::uint32_t MatchLimit = 10'000'000;
constexpr std::uint32_t DepthLimit = 100'000;

// One compiled pattern with the match data of its searches.
class TPattern {
 public:
  explicit TPattern(const char* source) : Source(source) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source), PCRE2_ZERO_TERMINATED, 0, &error, &offset, nullptr);
    if (Code == nullptr) throw std::logic_error(Format("pattern %s does not compile", source));
    Data = pcre2_match_data_create_from_pattern(Code, nullptr);
    Context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(Context, MatchLimit);
    pcre2_set_depth_limit(Context, DepthLimit);
  }
  ~TPattern() {
    pcre2_match_context_free(Context);
    pcre2_match_data_free(Data);
    pcre2_code_free(Code);
  }
  TPattern(const TPattern&) = delete;
  TPattern& operator=(const TPattern&) = delete;

  // Searches text from start on; true when the pattern is found there.
  bool Search(std::string_view text, std::size_t start = 0) {
    Subject = text;
    const int rc = pcre2_match(Code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, 0, Data, Context);
    if (rc >= 0) return true;
    if (rc != PCRE2_ERROR_NOMATCH) {
      std::array<PCRE2_UCHAR, 120> message{};
      pcre2_get_error_message(rc, message.data(), message.size());
      LogAppend(Format(" ** Pattern [%s] gave up on a line of %zu characters: %s", Source, text.size(),
                       reinterpret_cast<const char*>(message.data())),
                TLogTag::Note);
    }
    return false;
  }

  // Text of group n of the last successful search; empty when it took no part.
  std::string_view Group(int n) const {
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(Data);
    if (static_cast<std::uint32_t>(n) >= pcre2_get_ovector_count(Data)) return {};
    const PCRE2_SIZE begin = ovector[2 * n];
    const PCRE2_SIZE end = ovector[2 * n + 1];
    if (begin == PCRE2_UNSET || end < begin) return {};
    return Subject.substr(begin, end - begin);
  }

  // Where the last successful search ended.
  std::size_t End() const { return pcre2_get_ovector_pointer(Data)[1]; }

 private:
  const char* Source;
  pcre2_code* Code = nullptr;
  pcre2_match_data* Data = nullptr;
  pcre2_match_context* Context = nullptr;
  std::string_view Subject;
};

// The three patterns, compiled once, in this order, when the program starts.
struct TPatterns {
  // "setoption name (.+) value (\w+)", searched from the first "setoption name "
  // only. That start is the leftmost match whenever the line has one (a later
  // start needs a " value <word>" further right, which the first start reaches
  // too), so results are the same, but a long line of repeated prefixes costs
  // one backtracking pass instead of one per prefix.
  TPattern SetOption{R"(^(?>.*?setoption name )(.+) value (\w+))"};
  TPattern Move{R"([a-j]\d[a-j]\d[rnbqacRNBQAC]?)"};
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

TStringArray CollectMoves(std::string_view text) {
  TStringArray moves;
  std::size_t start = 0;
  while (start < text.size() && Patterns.Move.Search(text, start)) {
    moves.emplace_back(Patterns.Move.Group(0));
    start = Patterns.Move.End();
  }
  return moves;
}

bool ParseSetOption(std::string_view line, std::string& name, std::string& value) {
  name.clear();
  value.clear();
  if (!Patterns.SetOption.Search(line)) return false;
  name = Patterns.SetOption.Group(1);
  value = Patterns.SetOption.Group(2);
  return true;
}

bool ParseStartPos(std::string_view line, TStringArray& moves) {
  moves = CollectMoves(line);
  return line.starts_with("position startpos");
}

bool ParseFenPos(std::string_view line, std::string& fen, TStringArray& moves) {
  fen.clear();
  if (!Patterns.Fen.Search(line)) return false;
  const std::string_view halfMoves = !Patterns.Fen.Group(2).empty() ? Patterns.Fen.Group(2) : Patterns.Fen.Group(4);
  const std::string_view fullMoves = Patterns.Fen.Group(3);
  fen.append(Patterns.Fen.Group(1))
      .append(" ")
      .append(halfMoves.empty() ? "0" : halfMoves)
      .append(" ")
      .append(fullMoves.empty() ? "1" : fullMoves);
  moves = CollectMoves(Patterns.Fen.Group(5));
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
  std::string folded;
  folded.reserve(line.size());
  bool blank = false;
  for (char c : line) {
    if (c == ' ' || c == '\t') {
      blank = !folded.empty();
      continue;
    }
    if (blank) folded += ' ';
    blank = false;
    folded += c;
  }
  return folded;
}
