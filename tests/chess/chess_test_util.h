// Small helpers shared by the chess tests.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "chess/board.h"
#include "chess/fen.h"
#include "chess/legal.h"
#include "chess/movegen.h"
#include "chess/variants.h"
#include "support/positions.h"

namespace chesstest {

// The start positions as plain strings, for tables of C strings.
inline constexpr const char* OrthodoxStart = OrthodoxStartFEN.data();
inline constexpr const char* CapablancaStart = CapablancaStartFEN.data();
inline constexpr const char* GothicStart = GothicStartFEN.data();

// The cell character of a square named like "e4".
inline char At(const TPosition& pos, std::string_view square) {
  return pos.Board[CellOf(square[0] - 'a', square[1] - '1')];
}

// The ten cells of one rank, a..j, as text.
inline std::string RankText(const TPosition& pos, int rank) {
  std::string text;
  for (int file = 0; file < MaxFiles; file++) text += pos.Board[CellOf(file, rank)];
  return text;
}

inline Cell Sq(std::string_view square) { return CellOf(square[0] - 'a', square[1] - '1'); }

inline std::vector<std::string> Texts(const TMove* moves, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; i++) out.push_back(MoveToStr(moves[i]));
  return out;
}

// GenMoves from an empty buffer, as move strings.
inline std::vector<std::string> Generated(const TPosition& pos, TGenOptions options) {
  std::array<TMove, MaxMoves> moves;
  int count = 0;
  GenMoves(moves, count, pos, options);
  return Texts(moves.data(), count);
}

inline std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') i++;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') i++;
    if (i > start) out.emplace_back(text.substr(start, i - start));
  }
  return out;
}

}  // namespace chesstest
