// Invariants the fuzz targets hold every position to. A broken one aborts
// with a message, which libFuzzer reports as a crash and saves the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "chess/board.h"
#include "chess/fen.h"
#include "chess/selfcheck.h"

namespace fuzzcheck {

[[noreturn]] inline void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "invariant broken: %s\n%s\n", what, detail.c_str());
  std::abort();
}

// The text of rest up to its first LF (all of it when there is none); rest
// then starts after that LF. Inputs whose lines are fields split this way.
inline std::string_view NextLine(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  const std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  return line;
}

inline void Require(bool ok, const char* what, const std::string& detail = {}) {
  if (!ok) Fail(what, detail);
}

// The position self-check of the engine: known cell characters, border off
// the 10x8 area, castling entries in range, a terminated en-passant text.
inline void CheckPosition(const TPosition& pos, const char* where) {
  const std::string fault = PositionFault(pos);
  if (!fault.empty()) Fail(where, fault);
}

// The board picture: 14 lines, ten printable cells a rank, one side marker.
inline void CheckBoardText(const TPosition& pos) {
  const std::string text = BoardText(pos);
  int lines = 0, markers = 0;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      const std::string_view line(text.data() + begin, i - begin);
      if (lines >= 3 && lines <= 10) {
        Require(line.size() == 25 || line.size() == 28, "rank line length", text);
        if (line.ends_with(" <-")) ++markers;
      }
      ++lines;
      begin = i + 1;
    } else {
      Require(c >= ' ' && c < 127, "unprintable byte in board text", text);
    }
  }
  Require(lines == 14 && begin == text.size(), "board text line count", text);
  Require(markers == 1, "side-to-move marker count", text);
}

}  // namespace fuzzcheck
