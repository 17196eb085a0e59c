/*
 * Parses FEN text, including file-letter castling rights, into a TPosition. LoadFEN splits the
 * text on spaces and then reads placement, side to move, castling, en passant and the two counters
 * in that order. Castling has to come after placement, because each right is checked against the
 * king and rook standing on the board. A missing field or a non-numeric counter throws TFenError,
 * and the fields read before it stay written into pos. Placement parsing is lenient: unknown
 * characters are skipped, and pieces past the board edge are dropped.
 */
#include "chess/fen.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <vector>

namespace {

bool OnBoard(int file, int rank) { return file >= 0 && file < MaxFiles && rank >= 0 && rank < MaxRanks; }

void PutSquare(TPosition& pos, int file, int rank, char content) {
  if (OnBoard(file, rank)) pos.Board[CellOf(file, rank)] = content;
}

// Writes only the cells that lie on the board and then advances file. For example, file 6 with a
// count of 4 writes files 6 to 9 wherever OnBoard accepts them, and file becomes 10.
void PutEmpties(TPosition& pos, int& file, int rank, int count) {
  for (int i = 0; i < count; ++i) PutSquare(pos, file + i, rank, EmptyCell);
  file = std::min(file + count, 4 * MaxFiles);  // far enough to stay off the board, never overflows
}

bool IsPlacementPiece(char c) { return PieceKind(c) != Kind::None; }

// Empty runs are dropped, so "a  b " gives {"a", "b"}. Only the space character separates fields.
std::vector<std::string_view> SplitFields(std::string_view fen) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (start < fen.size()) {
    // When no space is left, find returns npos, and min turns that into the end of the text.
    const size_t end = std::min(fen.find(' ', start), fen.size());
    if (end > start) fields.push_back(fen.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

std::string_view Field(const std::vector<std::string_view>& fields, size_t index, const char* name) {
  if (index >= fields.size()) throw TFenError(std::string("FEN has no ") + name + " field");
  return fields[index];
}

// A signed decimal counter; values beyond 32 bits are clamped to the range.
std::int32_t ReadCounter(std::string_view text, const char* name) {
  // An optional leading '+' or '-' is skipped before the digits are checked.
  size_t digitsStart = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  const bool negative = digitsStart == 1 && text[0] == '-';
  std::string_view digits = text.substr(digitsStart);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    throw TFenError("FEN " + std::string(name) + " '" + std::string(text) + "' is not a number");
  long long value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    // Stopping at INT_MAX + 1 keeps the long long from overflowing on long digit strings. Keeping
    // that one extra value lets "-2147483648" become INT_MIN exactly, while larger magnitudes
    // clamp.
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  return static_cast<std::int32_t>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

struct TSideLetters {
  char King;             // 'K' or 'k'
  char Rook;             // 'R' or 'r'
  int HomeRank;          // 0 or 7
  char KingSideLetter;   // 'K' or 'k'
  char QueenSideLetter;  // 'Q' or 'q'
  char FirstFile;        // 'A' or 'a'
};

// Scans from file 0 and returns the first king of that colour on its home rank. It returns -1 when
// there is none, and then that colour gets no rights.
int FindKingFile(const TPosition& pos, const TSideLetters& side) {
  for (int file = 0; file < MaxFiles; ++file)
    if (pos.Board[CellOf(file, side.HomeRank)] == side.King) return file;
  return -1;
}

bool RookOn(const TPosition& pos, const TSideLetters& side, int file) {
  return file >= 0 && file < MaxFiles && pos.Board[CellOf(file, side.HomeRank)] == side.Rook;
}

// For white, first 5 and last 7 give "FGH". When first is greater than last, the result is empty.
std::string FileLetterRange(const TSideLetters& side, int first, int last) {
  std::string letters;
  for (int file = first; file <= last; ++file) letters += static_cast<char>(side.FirstFile + file);
  return letters;
}

// K (or Q) names the outermost rook on that side of the king, as GUIs write
// X-FEN; a file letter names exactly that file.
std::int32_t KingSideRight(std::string_view field, const TPosition& pos, const TSideLetters& side, int kingFile) {
  // A K or k takes precedence over any file letters on that side.
  if (field.find(side.KingSideLetter) != std::string_view::npos) {
    for (int file = MaxFiles - 1; file > kingFile; --file)
      if (RookOn(pos, side, file)) return file;
    return NoCastling;
  }
  // Otherwise the first file letter beyond the king is used. With the white king on file 4, "HA"
  // gives 'H', which is file 7.
  const char letter = FirstCharIn(field, FileLetterRange(side, kingFile + 1, MaxFiles - 1));
  if (letter == '-') return NoCastling;
  const int file = letter - side.FirstFile;
  return RookOn(pos, side, file) ? file : NoCastling;
}

std::int32_t QueenSideRight(std::string_view field, const TPosition& pos, const TSideLetters& side, int kingFile) {
  if (field.find(side.QueenSideLetter) != std::string_view::npos) {
    for (int file = 0; file < kingFile; ++file)
      if (RookOn(pos, side, file)) return file;
    return NoCastling;
  }
  // A king on file 0 gives an empty range, so FirstCharIn returns '-' and there is no right.
  const char letter = FirstCharIn(field, FileLetterRange(side, 0, kingFile - 1));
  if (letter == '-') return NoCastling;
  const int file = letter - side.FirstFile;
  return RookOn(pos, side, file) ? file : NoCastling;
}

// A right needs that colour's king on its home rank and a rook on the named file.
void LoadSideCastling(std::string_view field, const TPosition& pos, const TSideLetters& side,
                      std::string_view gateLetters, std::int32_t& kingSide, std::int32_t& queenSide) {
  // No letter of this colour at all leaves both of its entries at the caller's NoCastling.
  if (FirstCharIn(field, gateLetters) == '-') return;
  const int kingFile = FindKingFile(pos, side);
  if (kingFile < 0) return;
  kingSide = KingSideRight(field, pos, side, kingFile);
  queenSide = QueenSideRight(field, pos, side, kingFile);
}

}  // namespace

char FirstCharIn(std::string_view text, std::string_view set) {
  for (char c : text)
    if (set.find(c) != std::string_view::npos) return c;
  return '-';
}

void LoadPlacement(TPosition& pos, std::string_view placement) {
  pos.Board.fill(BorderCell);
  int file = 0;
  int rank = MaxRanks - 1;
  // Reading stops at the first space, so a whole FEN string can be passed in.
  for (size_t i = 0; i < placement.size() && placement[i] != ' '; ++i) {
    const char c = placement[i];
    if (c == '/') {
      file = 0;
      // Clamping at -1 keeps extra '/' characters off the board through OnBoard, without the rank
      // running further down.
      rank = std::max(rank - 1, -1);
    } else if (IsPlacementPiece(c)) {
      PutSquare(pos, file, rank, c);
      file = std::min(file + 1, 4 * MaxFiles);
    } else if (c == '1' && i + 1 < placement.size() && placement[i + 1] == '0') {
      PutEmpties(pos, file, rank, 10);
      ++i;
    } else if (c >= '1' && c <= '9') {
      PutEmpties(pos, file, rank, c - '0');
    }
  }
}

TCastlingFiles LoadCastling(std::string_view field, const TPosition& pos) {
  // The order is white king side, white queen side, black king side, black queen side. GenCastling
  // reads black's rights from index 2.
  TCastlingFiles files{NoCastling, NoCastling, NoCastling, NoCastling};
  static constexpr TSideLetters White{'K', 'R', 0, 'K', 'Q', 'A'};
  static constexpr TSideLetters Black{'k', 'r', MaxRanks - 1, 'k', 'q', 'a'};
  LoadSideCastling(field, pos, White, "ABCDEFGHIJKQ", files[0], files[1]);
  LoadSideCastling(field, pos, Black, "abcdefghijkq", files[2], files[3]);
  return files;
}

void LoadFEN(TPosition& pos, std::string_view fen) {
  const std::vector<std::string_view> fields = SplitFields(fen);
  LoadPlacement(pos, Field(fields, 0, "placement"));
  // Any value other than "b" means white is to move.
  pos.BlackToMove = Field(fields, 1, "side to move") == "b";
  pos.CastlingFiles = LoadCastling(Field(fields, 2, "castling"), pos);
  SetEnPassantText(pos, Field(fields, 3, "en passant"));
  pos.HalfMoveClock = ReadCounter(Field(fields, 4, "half-move clock"), "half-move clock");
  pos.FullMoveNumber = ReadCounter(Field(fields, 5, "full-move number"), "full-move number");
}

TPosition PositionFromFEN(std::string_view fen) {
  // Value-initialised, so every field the FEN does not set starts at zero.
  TPosition pos{};
  LoadFEN(pos, fen);
  return pos;
}
