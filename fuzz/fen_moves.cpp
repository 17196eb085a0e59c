// Fuzz target: the FEN reader and move playing.
//
// Input: the first line is a FEN, the second a variant name, the rest move
// strings separated by blanks or line breaks. The FEN is loaded over the
// start position, the moves are played one by one, and after each step every
// legal move is generated, played on a copy and checked.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "checks.h"
#include "chess/attack.h"
#include "chess/fen.h"
#include "chess/legal.h"
#include "chess/makemove.h"
#include "chess/movegen.h"
#include "chess/notation.h"
#include "chess/variants.h"

using fuzzcheck::CheckPosition;
using fuzzcheck::NextLine;
using fuzzcheck::Require;

namespace {

constexpr std::size_t MaxMovesPlayed = 64;  // keeps one input fast; longer games add no new paths

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of(" \n", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

int CountKings(const TPosition& pos, char king) {
  int count = 0;
  for (char c : pos.Board) count += c == king;
  return count;
}

// An interface castling form that the variant would turn into king-onto-rook.
bool IsInterfaceCastling(std::string_view move, std::string_view variant) {
  if (variant == "chess") return move == "e1g1" || move == "e1c1" || move == "e8g8" || move == "e8c8";
  if (variant == "capablanca" || variant == "gothic")
    return move == "f1i1" || move == "f1c1" || move == "f8i8" || move == "f8c8";
  return false;
}

void CheckLegalMoves(const TPosition& pos, std::string_view variant) {
  std::array<TMove, MaxMoves> moves;
  for (const bool castling : {true, false}) {
    const int count = GenLegalMoves(moves, pos, castling);
    Require(count >= 0 && count <= MaxMoves, "legal move count");
    const TStrArray strings = LegalMoves(pos, castling);
    Require(strings.size() == static_cast<std::size_t>(count), "LegalMoves and GenLegalMoves disagree");
    if (!castling) continue;
    const bool oneKing = CountKings(pos, pos.BlackToMove ? 'k' : 'K') == 1;
    for (int i = 0; i < count; ++i) {
      const TMove move = moves[i];
      const Cell from = MoveFrom(move), to = MoveTo(move);
      Require(CellOnBoard(from) && CellOnBoard(to), "legal move leaves the board", MoveToStr(move));
      const char mover = pos.Board[from];
      Require(pos.BlackToMove ? IsBlackPiece(mover) : IsWhitePiece(mover), "legal move of a foreign piece",
              MoveToStr(move));
      Cell f = 0, t = 0;
      int kind = 0;
      Require(StrToMove(strings[static_cast<std::size_t>(i)], f, t, kind) && EncodeMove(f, t, kind) == move,
              "move string does not read back", strings[static_cast<std::size_t>(i)]);

      TPosition after = pos;
      MakeMove(after, move);
      CheckPosition(after, "after MakeMove of a legal move");
      Require(after.BlackToMove != pos.BlackToMove, "MakeMove did not pass the move");
      if (oneKing) {
        TPosition mover_view = after;
        mover_view.BlackToMove = pos.BlackToMove;
        Require(!InCheck(mover_view), "legal move leaves the king attacked", MoveToStr(move));
      }

      // What the engine would print must play back as the same move.
      const std::string printed = OutputMove(pos, move, variant);
      TPosition replayed = pos;
      Require(PlayMove(replayed, printed, variant), "printed legal move refused", printed);
      const bool ambiguous = printed == strings[static_cast<std::size_t>(i)] && IsInterfaceCastling(printed, variant);
      if (!ambiguous) Require(SamePosition(replayed, after), "printed move plays differently", printed);
    }
  }
  (void)InCheck(pos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string_view fen = NextLine(rest);
  const std::string variant(NextLine(rest));

  TPosition pos{};
  LoadFEN(pos, OrthodoxStartFEN);
  try {
    LoadFEN(pos, fen);
  } catch (const TFenError&) {
    // Refused FENs still leave every field they reached in a valid state.
  }
  CheckPosition(pos, "after LoadFEN");
  fuzzcheck::CheckBoardText(pos);
  CheckLegalMoves(pos, variant);

  std::size_t played = 0;
  for (const std::string_view move : Words(rest)) {
    if (++played > MaxMovesPlayed) break;
    const TPosition before = pos;
    if (!PlayMove(pos, move, variant)) {
      Require(SamePosition(pos, before), "refused move changed the position", std::string(move));
      continue;
    }
    CheckPosition(pos, "after PlayMove");
    fuzzcheck::CheckBoardText(pos);
    CheckLegalMoves(pos, variant);
  }
  return 0;
}
