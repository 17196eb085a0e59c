// Small helpers shared by the chess tests.
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "chess/board.h"
#include "chess/fen.h"
#include "chess/legal.h"
#include "chess/movegen.h"

namespace chesstest {

inline constexpr const char* OrthodoxStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
inline constexpr const char* CapablancaStart =
    "rnabqkbcnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNABQKBCNR w KQkq - 0 1";
inline constexpr const char* GothicStart = "rnbqckabnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNBQCKABNR w KQkq - 0 1";

// A position loaded from a FEN into a zeroed record.
inline TPosition Fen(std::string_view fen) {
  TPosition pos{};
  LoadFEN(pos, fen);
  return pos;
}

// The cell character of a square named like "e4".
inline char At(const TPosition& pos, std::string_view square) {
  return pos.Board[CellOf(square[0] - 'a', square[1] - '1')];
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

// Every field equal (padding bytes are not compared).
inline bool SamePosition(const TPosition& a, const TPosition& b) {
  return a.Board == b.Board && a.BlackToMove == b.BlackToMove && a.CastlingFiles == b.CastlingFiles &&
         std::strcmp(a.EnPassant.data(), b.EnPassant.data()) == 0 && a.HalfMoveClock == b.HalfMoveClock &&
         a.FullMoveNumber == b.FullMoveNumber;
}

}  // namespace chesstest
