/*
 * Replays a PGN game on the engine's rules: SetUp picks the variant and reads the set-up FEN into
 * the result, then each SAN is matched against the legal moves of the current position and played.
 * MatchSAN first compares the SAN, marks stripped, with the engine's SAN of every legal move; only
 * when none is equal does it split the SAN into parts and take the single legal move that fits
 * them. The first move that matches nothing stops the replay with an error naming it, keeping the
 * moves before it.
 */
#include "pgn/replay.h"

#include <algorithm>

#include "chess/legal.h"
#include "chess/makemove.h"
#include "chess/san.h"
#include "chess/setupfen.h"
#include "parser/patterns.h"

namespace {

// The SAN without check, mate and annotation marks, castling with letters O.
std::string Plain(std::string_view san) {
  std::string out(san);
  while (!out.empty() && (out.back() == '+' || out.back() == '#' || out.back() == '!' || out.back() == '?'))
    out.pop_back();
  // For example "Nf3+!" becomes "Nf3" and "0-0-0" becomes "O-O-O".
  if (out == "0-0" || out == "0-0-0") std::replace(out.begin(), out.end(), '0', 'O');
  return out;
}

// What a SAN says of a move, for the lenient match: the piece letter (P for
// a pawn), the to-square, the promotion letter, and what it gives of the
// from-square. Capture marks and "=" are left out.
struct TSanParts {
  char Piece = 'P';
  std::string From;  // file and/or rank letters, in order
  std::string To;
  char Promotion = 0;
};

// Example: "exd8=q" keeps "ed8q", q becomes Promotion Q, and "ed8" splits at d into To "d8" and
// From "e"; a leading capital such as B in "Bb5" is the piece, while a lower-case b is a file.
std::optional<TSanParts> SplitSAN(std::string_view san) {
  TSanParts parts;
  std::string rest;
  for (const char c : san)
    if (c != 'x' && c != '=' && c != '-' && c != ':') rest += c;
  if (!rest.empty() && std::isupper(static_cast<unsigned char>(rest[0]))) {
    parts.Piece = rest[0];
    rest.erase(0, 1);
  }
  if (!rest.empty() && std::isalpha(static_cast<unsigned char>(rest.back()))) {
    parts.Promotion = static_cast<char>(std::toupper(static_cast<unsigned char>(rest.back())));
    rest.pop_back();
  }
  // The to-square is the last file letter and the digits after it.
  const std::size_t file = rest.find_last_of("abcdefghij");
  // Castling ends here: "O-O" gives piece O, promotion O and nothing left, so castling is matched
  // only by the exact pass.
  if (file == std::string::npos || file + 1 >= rest.size()) return std::nullopt;
  parts.To = rest.substr(file);
  parts.From = rest.substr(0, file);
  return parts;
}

bool FitsParts(const TPosition& pos, TMove move, const TSanParts& parts) {
  // The board's letter is upper-cased, so either side's pieces compare with the SAN letter; each
  // From letter must occur in the from-square's name, so From "b" fits b8.
  const char piece = static_cast<char>(std::toupper(static_cast<unsigned char>(pos.Board[MoveFrom(move)])));
  if (piece != parts.Piece || SquareName(MoveTo(move)) != parts.To) return false;
  if (CastlingSideOf(pos, move) != TCastlingSide::None) return false;
  const int kind = MoveKind(move);
  const char promotion = kind == Kind::None ? 0 : static_cast<char>(std::toupper(PromotionLetter(kind)));
  if (promotion != parts.Promotion) return false;
  const std::string from = SquareName(MoveFrom(move));
  return std::all_of(parts.From.begin(), parts.From.end(), [&](char c) { return from.find(c) != std::string::npos; });
}

std::string SetUp(const TPgnGame& game, TReplayedGame& out) {
  const std::string variantTag = TagValue(game, "Variant");
  out.Variant = PgnVariant(variantTag);
  if (out.Variant == nullptr) return "unknown variant \"" + variantTag + "\"";
  std::string fen = TagValue(game, "FEN");
  if (fen.empty()) {
    // A variant with a random set-up must give its FEN; its StartFEN is not used.
    if (out.Variant->RandomSetup) return "a " + std::string(out.Variant->Name) + " game needs a [FEN] tag";
    fen = out.Variant->StartFEN;
  }
  const std::string error = ReadSetUpFEN(fen, *out.Variant, out.Start);
  return error.empty() ? "" : "cannot set up the FEN " + QuotedText(fen) + ": " + error;
}

}  // namespace

const TVariant* PgnVariant(std::string_view tag) {
  const std::string name = Lower(tag);
  if (name.empty() || name == "standard") return FindVariant("chess");
  if (name == "fischer random" || name == "fischerrandom" || name == "chess 960") return FindVariant("fischerandom");
  if (const TVariant* variant = FindVariant(name)) return variant;
  return FindXBoardVariant(name);
}

std::optional<TMove> MatchSAN(const TPosition& pos, std::span<const TMove> legal, std::string_view san) {
  const std::string wanted = Plain(san);
  for (const TMove move : legal)
    if (Plain(MoveSAN(pos, move, legal)) == wanted) return move;
  const std::optional<TSanParts> parts = SplitSAN(wanted);
  if (!parts) return std::nullopt;
  std::optional<TMove> found;
  for (const TMove move : legal) {
    if (!FitsParts(pos, move, *parts)) continue;
    // A second fitting move makes the SAN ambiguous: "Nd7" with knights on b8 and f6 gives
    // nothing.
    if (found) return std::nullopt;
    found = move;
  }
  return found;
}

TReplayedGame ReplayGame(const TPgnGame& game) {
  TReplayedGame out;
  out.Error = SetUp(game, out);
  if (!out.Error.empty()) return out;
  TPosition pos = out.Start;
  for (std::size_t i = 0; i < game.Moves.size(); ++i) {
    TMoveList legal;
    GenLegalMoves(legal, pos, true);
    const std::optional<TMove> move = MatchSAN(pos, legal.View(), game.Moves[i].San);
    if (!move) {
      // For example "move 12... Nf6 is not a legal move here" when black is to move on move 12.
      const std::string number = std::to_string(pos.FullMoveNumber) + (pos.BlackToMove ? "... " : ". ");
      out.Error = "move " + number + game.Moves[i].San + " is not a legal move here";
      return out;
    }
    out.Moves.push_back(*move);
    MakeMove(pos, *move);
  }
  return out;
}
