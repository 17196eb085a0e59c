#include "chess/notation.h"

#include <array>

#include "chess/makemove.h"
#include "chess/movetype.h"
#include "log/format.h"
#include "log/log.h"

namespace {

struct TCastlingForm {
  const char* Interface;
  const char* Internal;
};

// King steps of the interface and king-onto-rook moves of the engine.
constexpr std::array<TCastlingForm, 4> ChessForms{
    {{"e1g1", "e1h1"}, {"e1c1", "e1a1"}, {"e8g8", "e8h8"}, {"e8c8", "e8a8"}}};
constexpr std::array<TCastlingForm, 4> TenFileForms{
    {{"f1i1", "f1j1"}, {"f1c1", "f1a1"}, {"f8i8", "f8j8"}, {"f8c8", "f8a8"}}};

// The variants that write castling as a king step; all others (Chess960,
// Capablanca random, unknown names) use king onto rook on both sides.
const std::array<TCastlingForm, 4>* FormsOf(std::string_view variant) {
  if (variant == "chess") return &ChessForms;
  if (variant == "capablanca" || variant == "gothic") return &TenFileForms;
  return nullptr;
}

std::string_view ToInternal(std::string_view move, char king, std::string_view variant) {
  const auto* forms = FormsOf(variant);
  if (forms == nullptr) return move;
  const char rank = king == 'K' ? '1' : '8';
  for (const TCastlingForm& form : *forms)
    if (form.Interface[1] == rank && move == form.Interface) return form.Internal;
  return move;
}

}  // namespace

bool PlayMove(TPosition& pos, std::string_view move, std::string_view variant) {
  Cell from = 0, to = 0;
  int kind = 0;
  if (!StrToMove(move, from, to, kind) || !IsBoardSquare(pos.Board[from]) || pos.Board[from] == EmptyCell ||
      !IsBoardSquare(pos.Board[to])) {
    LogAppend(Format(" ** Move %.*s refused: not a move on this board", static_cast<int>(move.size()), move.data()),
              TLogTag::Note);
    return false;
  }
  const char piece = pos.Board[from];
  if (kind == Kind::None && IsPawn(piece) && RankOf(to) == (piece == 'P' ? MaxRanks - 1 : 0)) {
    // A pawn never stays on its last rank: the board would be no position of the game.
    kind = Kind::Queen;
    LogAppend(Format(" ** Move %.*s reaches the last rank without a promotion letter: promoted to a queen",
                     static_cast<int>(move.size()), move.data()),
              TLogTag::Note);
  }
  if (piece == 'K' || piece == 'k') {
    const std::string_view internal = ToInternal(move, piece, variant);
    if (internal != move) {
      LogAppend(Format(" ** %.*s --> %.*s", static_cast<int>(move.size()), move.data(),
                       static_cast<int>(internal.size()), internal.data()),
                TLogTag::Note);
      StrToMove(internal, from, to, kind);
    }
  }
  MakeMove(pos, EncodeMove(from, to, kind));
  return true;
}

std::string OutputMove(const TPosition& pos, TMove move, std::string_view variant) {
  std::string text = MoveToStr(move);
  if (!IsCastlingMove(pos, move)) return text;
  if (const auto* forms = FormsOf(variant))
    for (const TCastlingForm& form : *forms)
      if (text == form.Internal) return form.Interface;
  return text;
}
