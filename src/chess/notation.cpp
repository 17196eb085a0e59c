#include "chess/notation.h"

#include <algorithm>
#include <array>

#include "chess/attack.h"
#include "chess/legal.h"
#include "chess/makemove.h"
#include "chess/movegen.h"
#include "chess/movetype.h"
#include "chess/variants.h"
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
  const TVariant* known = FindVariant(variant);
  if (known == nullptr) return nullptr;
  switch (known->Castling) {
    case TCastlingNotation::KingStep8:
      return &ChessForms;
    case TCastlingNotation::KingStep10:
      return &TenFileForms;
    case TCastlingNotation::KingOntoRook:
      return nullptr;
  }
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

std::optional<TMove> FindInterfaceMove(const TPosition& pos, std::string_view move, std::string_view variant) {
  Cell from = 0, to = 0;
  int kind = 0;
  if (move.size() > 5 || !StrToMove(move, from, to, kind) || (move.size() == 5 && kind == Kind::None))
    return std::nullopt;
  if (!IsBoardSquare(pos.Board[from]) || !IsBoardSquare(pos.Board[to])) return std::nullopt;
  const bool noLetter = move.size() == 4;
  const TMove raw = EncodeMove(from, to, kind);
  TMove named = raw;
  const char piece = pos.Board[from];
  std::string_view internal = move;
  if (noLetter && piece == (pos.BlackToMove ? 'k' : 'K')) {
    // Castling as the interface writes it; the king's step onto its castling
    // square is never an ordinary move (it is two or more files away).
    internal = ToInternal(move, piece, variant);
    if (internal != move && StrToMove(internal, from, to, kind)) named = EncodeMove(from, to, kind);
  }
  TMoveList legal;
  GenLegalMoves(legal, pos, true);
  const TMove asQueen = EncodeMove(MoveFrom(raw), MoveTo(raw), Kind::Queen);
  auto find = [&](TMove wanted) -> std::optional<TMove> {
    for (const TMove move : legal)
      if (move == wanted || (noLetter && wanted == raw && move == asQueen)) return move;
    return std::nullopt;
  };
  // The interface's castling first; the same squares read as king onto rook
  // when that names no legal move (a rook on the castling square itself).
  if (named != raw) {
    if (const std::optional<TMove> castling = find(named)) {
      if (LogEnabled())
        LogAppend(Format(" ** %.*s --> %.*s", static_cast<int>(move.size()), move.data(),
                         static_cast<int>(internal.size()), internal.data()),
                  TLogTag::Note);
      return castling;
    }
  }
  const std::optional<TMove> found = find(raw);
  if (found && *found != raw && LogEnabled())
    LogAppend(Format(" ** Move %.*s reaches the last rank without a promotion letter: promoted to a queen",
                     static_cast<int>(move.size()), move.data()),
              TLogTag::Note);
  return found;
}

bool PlayMove(TPosition& pos, std::string_view move, std::string_view variant) {
  const std::optional<TMove> legal = FindInterfaceMove(pos, move, variant);
  if (!legal) {
    LogAppend(Format(" ** Move %.*s refused: no legal move of the side to move",
                     static_cast<int>(std::min<std::size_t>(move.size(), 100)), move.data()),
              TLogTag::Note);
    return false;
  }
  MakeMove(pos, *legal);
  return true;
}

bool PlayNullMove(TPosition& pos) {
  if (InCheck(pos)) return false;
  MakeNullMove(pos);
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
