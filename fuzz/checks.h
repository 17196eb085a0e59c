// Invariants the fuzz targets hold every position to. A broken one aborts
// with a message, which libFuzzer reports as a crash and saves the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "chess/board.h"
#include "chess/fen.h"

namespace fuzzcheck {

[[noreturn]] inline void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "invariant broken: %s\n%s\n", what, detail.c_str());
  std::abort();
}

inline void Require(bool ok, const char* what, const std::string& detail = {}) {
  if (!ok) Fail(what, detail);
}

constexpr std::string_view CellCharacters = "#.PNBRACQKpnbracqk";

inline bool OnBoard(Cell cell) {
  const int file = (cell - 35) / 15, rank = (cell - 35) % 15;
  return cell >= 35 && file < MaxFiles && rank >= 0 && rank < MaxRanks;
}

// Every cell holds a known character; everything off the 10x8 area is border,
// which is what keeps the generator's walks inside the array.
inline void CheckPosition(const TPosition& pos, const char* where) {
  for (int cell = 0; cell < BoardCells; ++cell) {
    const char c = pos.Board[cell];
    if (CellCharacters.find(c) == std::string_view::npos || c == '\0')
      Fail(where, "cell " + std::to_string(cell) + " holds byte " + std::to_string(static_cast<unsigned char>(c)));
    if (!OnBoard(cell) && c != BorderCell)
      Fail(where, "cell " + std::to_string(cell) + " off the board holds " + std::string(1, c));
  }
  for (int i = 0; i < 4; ++i) {
    const int file = pos.CastlingFiles[i];
    if (file != NoCastling && (file < 0 || file >= MaxFiles))
      Fail(where, "castling entry " + std::to_string(i) + " is " + std::to_string(file));
  }
  bool terminated = false;
  for (char c : pos.EnPassant) terminated = terminated || c == '\0';
  Require(terminated, where, "en-passant text without terminator");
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
