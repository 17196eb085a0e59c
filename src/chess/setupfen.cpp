/*
 * Reads a FEN for setting up a game and either fills pos or returns a reason written for the user.
 * ReadSetUpFEN splits the text into fields and checks them in order. The placement text is checked
 * before LoadPlacement builds a scratch position. Then come kings and pawns, side to move,
 * castling, en passant, the two optional counters, and whether the side not to move is in check.
 * Later checks read what earlier fields put into the scratch position, so this order is required.
 * pos is written only when every check has passed.
 */
#include "chess/setupfen.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "chess/attack.h"
#include "chess/fen.h"

namespace {

// Runs of spaces and tabs separate fields, so leading, trailing or doubled blanks give no empty
// fields. For example, " a  b\t" gives {"a", "b"}. Other whitespace, such as a newline, stays
// inside a field.
std::vector<std::string_view> BlankSeparated(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ' || text[at] == '\t') {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    fields.push_back(text.substr(at, end - at));
    at = end;
  }
  return fields;
}

// Rank index 0 is named "1".
std::string Rank(int rank) { return std::to_string(rank + 1); }

// The squares a rank names, or a reason; numbers 1..9 and 10, never two in a row.
std::string CheckRank(std::string_view row, int rank, const TVariant& variant) {
  int squares = 0;
  bool afterNumber = false;
  for (std::size_t i = 0; i < row.size(); ++i) {
    const char c = row[i];
    if (c >= '1' && c <= '9') {
      if (afterNumber) return "rank " + Rank(rank) + " has two numbers in a row";
      // A '1' directly followed by '0' is read as one number, ten. Examples: "4k5" counts 4 + 1 +
      // 5 = 10 squares, while "55" is rejected as two numbers in a row.
      const bool ten = c == '1' && i + 1 < row.size() && row[i + 1] == '0';
      squares += ten ? 10 : c - '0';
      i += ten ? 1 : 0;
      afterNumber = true;
      continue;
    }
    afterNumber = false;
    const int kind = PieceKind(c);
    if (kind == Kind::None)
      return QuotedText(std::string_view(&row[i], 1)) + " on rank " + Rank(rank) +
             " is not a piece letter (P N B R A C Q K, lower case for black)";
    // Archbishops and chancellors are accepted only when the variant uses the full MaxFiles width.
    if ((kind == Kind::Archbishop || kind == Kind::Chancellor) && variant.Files != MaxFiles)
      return "archbishops and chancellors are played on 10x8 boards only, not in " + std::string(variant.Name);
    ++squares;
  }
  // For example, "rnbqkbnr" in a ten-file variant counts 8 squares and is rejected.
  if (squares != variant.Files)
    return "rank " + Rank(rank) + " has " + std::to_string(squares) + " squares, but " + std::string(variant.Name) +
           " is played on " + std::to_string(variant.Files) + " files";
  return "";
}

std::string CheckPlacement(std::string_view placement, const TVariant& variant) {
  std::vector<std::string_view> rows;
  for (std::size_t at = 0;;) {
    // When no further '/' exists, find gives npos and min turns it into the end, so the last row
    // is taken and the loop stops. An empty placement yields one empty row. A trailing '/' adds an
    // empty row that the count or CheckRank rejects.
    const std::size_t end = std::min(placement.find('/', at), placement.size());
    rows.push_back(placement.substr(at, end - at));
    if (end == placement.size()) break;
    at = end + 1;
  }
  if (rows.size() != MaxRanks)
    return "the placement " + QuotedText(placement, 60) + " must have 8 ranks separated by '/'; it has " +
           std::to_string(rows.size());
  // Rows are written from the top rank down, so row i is rank index MaxRanks - 1 - i.
  for (int i = 0; i < MaxRanks; ++i)
    if (std::string reason = CheckRank(rows[i], MaxRanks - 1 - i, variant); !reason.empty()) return reason;
  return "";
}

int CountPieces(const TPosition& pos, char piece) {
  int count = 0;
  for (int file = 0; file < MaxFiles; ++file)
    for (int rank = 0; rank < MaxRanks; ++rank) count += pos.Board[CellOf(file, rank)] == piece;
  return count;
}

std::string CheckPieces(const TPosition& pos) {
  // Each colour must have exactly one king; zero or two are both rejected with the count found.
  for (const auto& [king, colour] : {std::pair{'K', "White"}, std::pair{'k', "Black"}})
    if (const int kings = CountPieces(pos, king); kings != 1)
      return std::string(colour) + " must have exactly one king; this FEN has " + std::to_string(kings);
  for (int file = 0; file < MaxFiles; ++file)
    for (const int rank : {0, MaxRanks - 1})
      if (IsPawn(pos.Board[CellOf(file, rank)])) return "pawns cannot stand on the first or the last rank";
  return "";
}

const char* Colour(bool black) { return black ? "Black" : "White"; }

// Each letter must give its colour one right of its own; in the variants with
// a fixed setup only from the king's and the rooks' starting squares.
std::string CheckCastling(std::string_view field, const TVariant& variant, const TPosition& pos) {
  if (field == "-") return "";
  // These are the file letters the variant allows, for example "ABCDEFGH" on eight files.
  const std::string files = std::string("ABCDEFGHIJ").substr(0, static_cast<std::size_t>(variant.Files));
  std::array<bool, 4> named{};
  for (const char c : field) {
    const bool black = IsBlackPiece(c);
    const char upper = black ? static_cast<char>(c - 'a' + 'A') : c;
    if (upper != 'K' && upper != 'Q' && files.find(upper) == std::string::npos)
      return "the castling field " + QuotedText(field) + " must be '-' or letters out of KQkq and the files " +
             files.front() + "-" + files.back();
    // Each letter is loaded alone against the scratch position to see which of its colour's two
    // entries it fills. LoadCastling decides how K, Q or a file letter maps to a rook.
    const TCastlingFiles rights = LoadCastling(std::string_view(&c, 1), pos);
    const int first = black ? 2 : 0;
    // The colour's first entry is preferred, then the second; -1 means the letter gave no right.
    const int entry = rights[first] != NoCastling ? first : rights[first + 1] != NoCastling ? first + 1 : -1;
    if (entry < 0)
      return "the castling letter '" + std::string(1, c) + "' gives " + Colour(black) +
             " no right: no king and rook of that colour on the home rank for it";
    // Two letters filling the same entry are rejected, for example "KK", or "K" together with the
    // king-side rook's file.
    if (named[entry]) return "the castling field " + QuotedText(field) + " names one right twice";
    named[entry] = true;
    if (variant.RandomSetup) continue;
    const int home = black ? MaxRanks - 1 : 0;
    // In fixed-setup variants the king starts on file 5 on ten files and on file 4 on eight files
    // (e1 or e8).
    const int kingFile = variant.Files == MaxFiles ? 5 : 4;
    const int rookFile = rights[entry];
    // The rook must stand on file 0 or on the last file of the variant.
    if (pos.Board[CellOf(kingFile, home)] != (black ? 'k' : 'K') || (rookFile != 0 && rookFile != variant.Files - 1))
      return "in " + std::string(variant.Name) + " " + Colour(black) + " castles only with the king on " +
             SquareName(kingFile, home) + " and a rook in the corner";
  }
  return "";
}

// The square a pawn of the side not to move has just passed over: right rank,
// that pawn in front of it, the square and the pawn's start empty.
std::string CheckEnPassant(std::string_view field, const TVariant& variant, const TPosition& pos) {
  if (field == "-") return "";
  const bool valid = field.size() == 2 && field[0] >= 'a' && field[0] < 'a' + variant.Files && field[1] >= '1' &&
                     field[1] <= '8';
  const int rank = pos.BlackToMove ? 2 : 5;
  if (!valid || field[1] - '1' != rank)
    return "the en passant field " + QuotedText(field) + " must be '-' or a square on rank " + Rank(rank) + " (" +
           Colour(pos.BlackToMove) + " to move)";
  const int file = field[0] - 'a';
  // Example: with White to move, "e6" is file 4 and rank 5, and step -1 requires 'p' on e5 with e6
  // and e7 empty.
  const int step = pos.BlackToMove ? 1 : -1;  // towards the pawn that moved
  const char pawn = pos.BlackToMove ? 'P' : 'p';
  if (pos.Board[CellOf(file, rank + step)] != pawn || pos.Board[CellOf(file, rank)] != EmptyCell ||
      pos.Board[CellOf(file, rank - step)] != EmptyCell)
    return "the en passant square " + std::string(field) + " was not just passed over by a " +
           Colour(!pos.BlackToMove) + " pawn";
  return "";
}

// A counter of at most four digits within [least, most].
bool ReadSetUpCounter(std::string_view text, int least, int most, std::int32_t& value) {
  // Four digits at most, with no sign, keeps the value within int range, so stoi below cannot
  // throw.
  if (text.empty() || text.size() > 4 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  value = std::stoi(std::string(text));
  return value >= least && value <= most;
}

}  // namespace

// Control bytes below 0x20 and 0x7f are written as \xNN, and other bytes are copied as they are.
// At most limit characters are copied, and "..." is added before the closing quote when the text
// is longer. For example, a, tab, b becomes "a\x09b" in quotes.
std::string QuotedText(std::string_view text, std::size_t limit) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + (text.size() > limit ? "...\"" : "\"");
}

std::string ReadSetUpFEN(std::string_view fen, const TVariant& variant, TPosition& pos) {
  const std::vector<std::string_view> fields = BlankSeparated(fen);
  if (fields.empty()) return "the FEN is empty";
  if (fields.size() < 4 || fields.size() > 6)
    return "a FEN has 4 to 6 fields (placement, side to move, castling, en passant, half-move clock, move number); " +
           QuotedText(fen) + " has " + std::to_string(fields.size());
  if (std::string reason = CheckPlacement(fields[0], variant); !reason.empty()) return reason;
  // The scratch position starts value-initialised, so pos stays untouched on every failure below.
  TPosition set{};
  LoadPlacement(set, fields[0]);
  // CheckPieces counts on the loaded board, so it has to run after LoadPlacement.
  if (std::string reason = CheckPieces(set); !reason.empty()) return reason;
  if (fields[1] != "w" && fields[1] != "b")
    return "the side to move must be 'w' or 'b', not " + QuotedText(fields[1]);
  set.BlackToMove = fields[1] == "b";
  if (std::string reason = CheckCastling(fields[2], variant, set); !reason.empty()) return reason;
  // The castling field is loaded in full only after CheckCastling has accepted each letter.
  set.CastlingFiles = LoadCastling(fields[2], set);
  if (std::string reason = CheckEnPassant(fields[3], variant, set); !reason.empty()) return reason;
  SetEnPassantText(set, fields[3]);
  // Missing counters default to half-move clock 0 and move number 1.
  set.HalfMoveClock = 0;
  set.FullMoveNumber = 1;
  if (fields.size() > 4 && !ReadSetUpCounter(fields[4], 0, MaxSetUpCounter, set.HalfMoveClock))
    return "the half-move clock " + QuotedText(fields[4]) + " must be a whole number from 0 to " +
           std::to_string(MaxSetUpCounter);
  if (fields.size() > 5 && !ReadSetUpCounter(fields[5], 1, MaxSetUpMoveNumber, set.FullMoveNumber))
    return "the move number " + QuotedText(fields[5]) + " must be a whole number from 1 to " +
           std::to_string(MaxSetUpMoveNumber) + " (game records number moves up to 9999)";
  TPosition other = set;
  other.BlackToMove = !set.BlackToMove;
  // InCheck tests the side to move, so flipping the side asks whether the side that has just moved
  // is left in check.
  if (InCheck(other))
    return std::string(Colour(!set.BlackToMove)) + " is in check but not to move; no game reaches this position";
  // pos is assigned only here, after every check has passed.
  pos = set;
  return "";
}
