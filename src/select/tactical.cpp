#include "select/tactical.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <span>

#include "chess/attack.h"
#include "chess/directions.h"
#include "chess/makemove.h"
#include "chess/movegen.h"

namespace {

std::atomic<TSearchMode> Mode{TSearchMode::Fast};

// ---------------------------------------------------------------- values

struct TValueTables {
  std::array<int, 256> Unsigned{};  // value of either colour
  std::array<int, 256> Signed{};    // white positive, black negative
};

constexpr TValueTables MakeValueTables() {
  TValueTables t{};
  const char letters[] = {'P', 'N', 'B', 'R', 'A', 'C', 'Q', 'K'};
  const int values[] = {100, 300, 325, 500, 700, 850, 900, 0};
  for (int i = 0; i < 8; ++i) {
    const auto upper = static_cast<unsigned char>(letters[i]);
    const auto lower = static_cast<unsigned char>(letters[i] - 'A' + 'a');
    t.Unsigned[upper] = values[i];
    t.Unsigned[lower] = values[i];
    t.Signed[upper] = values[i];
    t.Signed[lower] = -values[i];
  }
  return t;
}

constexpr TValueTables Values = MakeValueTables();

inline int UValue(char c) { return Values.Unsigned[static_cast<unsigned char>(c)]; }
inline int SValue(char c) { return Values.Signed[static_cast<unsigned char>(c)]; }

// Value of a promotion kind 2..7.
constexpr std::array<int, 8> KindValue{0, 100, 300, 325, 500, 700, 850, 900};

// White minus black over files 0..9, ranks 0..7.
std::int32_t MaterialWhite(const TPosition& pos) {
  std::int32_t sum = 0;
  for (int file = 0; file < MaxFiles; ++file) {
    const char* column = &pos.Board[CellOf(file, 0)];
    for (int rank = 0; rank < MaxRanks; ++rank) sum += SValue(column[rank]);
  }
  return sum;
}

// ---------------------------------------------------------------- literal path

std::int32_t LiteralExchange(const TPosition& pos, Cell cell) {
  std::int32_t best = MaterialBalance(pos);
  std::array<TMove, MaxMoves> moves;
  int count = 0;
  GenMoves(moves, count, pos, 0);
  for (int i = 0; i < count; ++i) {
    if (MoveTo(moves[i]) != cell) continue;
    TPosition q = pos;
    MakeMove(q, moves[i]);
    TPosition r = q;
    r.BlackToMove = !r.BlackToMove;
    if (InCheck(r)) continue;
    const std::int32_t v = -LiteralExchange(q, cell);
    if (v > best) best = v;
  }
  return best;
}

std::int32_t LiteralTactical(const TPosition& pos, TMove move) {
  TPosition a = pos;
  MakeMove(a, move);
  std::array<TMove, MaxMoves> replies;
  int replyCount = 0;
  GenMoves(replies, replyCount, a, 0);
  std::int32_t result = ScoreMax;
  std::array<TMove, MaxMoves> followUps;
  for (int i = 0; i < replyCount; ++i) {
    const TMove reply = replies[i];
    if (PieceKind(a.Board[MoveTo(reply)]) == 8) return ScoreMin;
    TPosition b = a;
    MakeMove(b, reply);
    int followCount = 0;
    GenMoves(followUps, followCount, b, 0);
    const bool inCheck = InCheck(b);
    bool found = false;
    std::int32_t best = ScoreMin;
    for (int j = 0; j < followCount; ++j) {
      const TMove follow = followUps[j];
      const Cell to = MoveTo(follow);
      std::int32_t v;
      if (PieceKind(b.Board[to]) == 8) {
        v = ScoreMax;
      } else {
        TPosition c = b;
        MakeMove(c, follow);
        if (inCheck) {
          TPosition d = c;
          d.BlackToMove = !d.BlackToMove;
          if (InCheck(d)) continue;
        }
        found = true;
        if (b.Board[to] == EmptyCell) {
          c.BlackToMove = !c.BlackToMove;
          v = MaterialBalance(c);
        } else {
          v = -LiteralExchange(c, to);
        }
      }
      if (v > best) best = v;
      if (result <= best) break;
    }
    if (inCheck && !found && best < ScoreMax) best = ScoreMin + 1;
    if (best < result) result = best;
  }
  if (result == ScoreMax && !InCheck(a)) result = 0;
  return result;
}

// ---------------------------------------------------------------- fast path

// Bound for windows: every exchange value is a material count far inside it,
// and its negation never overflows.
constexpr std::int32_t WindowBound = 1 << 29;

// A position with its material (white minus black) and, when each side has at
// most one king, the king cells (-1 once captured). Kings are never created,
// so a side that starts with at most one king keeps at most one.
struct TNode {
  TPosition Pos;
  std::int32_t Mat;
  std::array<Cell, 2> King;  // white, black
  bool SimpleKings;
};

void FindKings(TNode& node) {
  int counts[2] = {0, 0};
  node.King = {-1, -1};
  for (int file = 0; file < MaxFiles; ++file) {
    for (int rank = 0; rank < MaxRanks; ++rank) {
      const Cell cell = CellOf(file, rank);
      const char c = node.Pos.Board[cell];
      if (c == 'K') {
        ++counts[0];
        node.King[0] = cell;
      } else if (c == 'k') {
        ++counts[1];
        node.King[1] = cell;
      }
    }
  }
  node.SimpleKings = counts[0] <= 1 && counts[1] <= 1;
}

TNode MakeNode(const TPosition& pos) {
  TNode node;
  node.Pos = pos;
  node.Mat = MaterialWhite(pos);
  FindKings(node);
  return node;
}

inline std::int32_t MoverMaterial(const TNode& node) { return node.Pos.BlackToMove ? -node.Mat : node.Mat; }

inline bool IsCastling(char piece, char target) {
  return (piece == 'K' && target == 'R') || (piece == 'k' && target == 'r');
}

inline char PromotionLetter(int kind, bool white) {
  const char letter = "..nbracq"[kind];
  return white ? static_cast<char>(letter - 'a' + 'A') : letter;
}

// Change of the white-minus-black material made by a move that is not castling.
inline std::int32_t MaterialDelta(const TPosition& pos, TMove move) {
  const Cell from = MoveFrom(move);
  const Cell to = MoveTo(move);
  const char piece = pos.Board[from];
  const char target = pos.Board[to];
  std::int32_t delta = -SValue(target);
  if ((piece == 'P' || piece == 'p') && target == EmptyCell && FileOf(from) != FileOf(to))
    delta -= SValue(pos.Board[CellOf(FileOf(to), RankOf(from))]);
  const int kind = MoveKind(move);
  if (kind != 0) delta += SValue(PromotionLetter(kind, !pos.BlackToMove)) - SValue(piece);
  return delta;
}

// MakeMove with the material and the king cells kept up to date.
void Apply(TNode& node, TMove move) {
  move &= ~TMove{0xFF};
  const Cell from = MoveFrom(move);
  const Cell to = MoveTo(move);
  const char piece = node.Pos.Board[from];
  const char target = node.Pos.Board[to];
  if (IsCastling(piece, target)) {
    MakeMove(node.Pos, move);
    FindKings(node);
    return;
  }
  node.Mat += MaterialDelta(node.Pos, move);
  if (node.SimpleKings) {
    Cell removed = to;
    for (Cell& king : node.King) {
      if (king == removed) king = -1;
    }
    if ((piece == 'P' || piece == 'p') && target == EmptyCell && FileOf(from) != FileOf(to)) {
      removed = CellOf(FileOf(to), RankOf(from));
      for (Cell& king : node.King) {
        if (king == removed) king = -1;
      }
    }
    if (piece == 'K') node.King[0] = to;
    if (piece == 'k') node.King[1] = to;
  }
  MakeMove(node.Pos, move);
}

// What Do changes, to put a node back as it was: cheaper than copying the
// whole node for every move tried. Castling never goes through Do.
struct TUndo {
  Cell From, To, EnPassantCell;  // EnPassantCell -1 unless the move takes en passant
  char FromPiece, ToPiece, EnPassantPiece;
  bool BlackToMove;
  TCastlingFiles CastlingFiles;
  std::array<char, EnPassantTextSize> EnPassant;
  std::int32_t HalfMoveClock, FullMoveNumber;
  std::int32_t Mat;
  std::array<Cell, 2> King;
};

void Do(TNode& node, TMove move, TUndo& undo) {
  const TPosition& pos = node.Pos;
  undo.From = MoveFrom(move);
  undo.To = MoveTo(move);
  undo.FromPiece = pos.Board[undo.From];
  undo.ToPiece = pos.Board[undo.To];
  undo.EnPassantCell = -1;
  if ((undo.FromPiece == 'P' || undo.FromPiece == 'p') && undo.ToPiece == EmptyCell &&
      FileOf(undo.From) != FileOf(undo.To)) {
    undo.EnPassantCell = CellOf(FileOf(undo.To), RankOf(undo.From));
    undo.EnPassantPiece = pos.Board[undo.EnPassantCell];
  }
  undo.BlackToMove = pos.BlackToMove;
  undo.CastlingFiles = pos.CastlingFiles;
  undo.EnPassant = pos.EnPassant;
  undo.HalfMoveClock = pos.HalfMoveClock;
  undo.FullMoveNumber = pos.FullMoveNumber;
  undo.Mat = node.Mat;
  undo.King = node.King;
  Apply(node, move);
}

void Undo(TNode& node, const TUndo& undo) {
  TPosition& pos = node.Pos;
  if (undo.EnPassantCell >= 0) pos.Board[undo.EnPassantCell] = undo.EnPassantPiece;
  pos.Board[undo.To] = undo.ToPiece;
  pos.Board[undo.From] = undo.FromPiece;
  pos.BlackToMove = undo.BlackToMove;
  pos.CastlingFiles = undo.CastlingFiles;
  pos.EnPassant = undo.EnPassant;
  pos.HalfMoveClock = undo.HalfMoveClock;
  pos.FullMoveNumber = undo.FullMoveNumber;
  node.Mat = undo.Mat;
  node.King = undo.King;
}

// True when a king of the given colour is attacked by the other colour: the
// same question as InCheck on a position with that colour to move.
bool KingAttacked(const TNode& node, bool black) {
  if (node.SimpleKings) {
    const Cell king = node.King[black ? 1 : 0];
    return king >= 0 && IsCellAttacked(node.Pos, king, !black);
  }
  return AnyKingAttacked(node.Pos, black);
}

inline bool IsOwn(char c, bool black) { return black ? IsBlackPiece(c) : IsWhitePiece(c); }

inline char Upper(char c) { return IsBlackPiece(c) ? static_cast<char>(c - 'a' + 'A') : c; }

// Knight jumps between two cells, by their difference.
constexpr int GeometryOffset = BoardCells;

constexpr std::array<bool, 2 * BoardCells + 1> MakeJumps() {
  std::array<bool, 2 * BoardCells + 1> table{};
  for (int d : KnightDirs) table[GeometryOffset + d] = true;
  return table;
}

// The unit step of the line from one board square to another (a - b =
// k * step), 0 when no rook or bishop line joins them. With at most 7 rank
// steps and 9 file steps every difference has one reading.
constexpr std::array<signed char, 2 * BoardCells + 1> MakeLineSteps() {
  std::array<signed char, 2 * BoardCells + 1> table{};
  for (int d : RookDirs) {
    const int limit = (d == 15 || d == -15) ? MaxFiles - 1 : MaxRanks - 1;
    for (int k = 1; k <= limit; ++k) table[GeometryOffset + k * d] = static_cast<signed char>(d);
  }
  for (int d : BishopDirs)
    for (int k = 1; k < MaxRanks; ++k) table[GeometryOffset + k * d] = static_cast<signed char>(d);
  return table;
}

constexpr auto Jumps = MakeJumps();
constexpr auto LineSteps = MakeLineSteps();

inline bool IsJump(Cell a, Cell b) { return Jumps[GeometryOffset + a - b]; }
inline int LineStep(Cell a, Cell b) { return LineSteps[GeometryOffset + a - b]; }

// True when the first piece met from king along step is a piece of colour
// byBlack that attacks the king along that line.
bool RayAttack(const TPosition& pos, Cell king, int step, bool byBlack) {
  const auto& board = pos.Board;
  Cell x = king + step;
  while (board[x] == EmptyCell) x += step;
  const char c = board[x];
  if (!IsOwn(c, byBlack)) return false;
  const bool straight = step == 1 || step == -1 || step == 15 || step == -15;
  switch (Upper(c)) {
    case 'Q': return true;
    case 'R': case 'C': return straight;
    case 'B': case 'A': return !straight;
    case 'K': return x == king + step;
    case 'P':
      // A white pawn takes toward -14 and +16, a black one toward +14 and -16.
      return x == king + step && (byBlack ? (step == -14 || step == 16) : (step == 14 || step == -16));
    default: return false;
  }
}

// Whether the king of colour black is attacked in node, just after the move
// recorded in undo, given that it was not attacked before that move: only
// the lines opened at the from-cell (and the en-passant cell) and the piece
// arriving on the to-cell can attack it now. A king move, or several kings,
// take the full test.
bool AttackedAfter(const TNode& node, const TUndo& undo, bool black) {
  if (!node.SimpleKings) return KingAttacked(node, black);
  const int side = black ? 1 : 0;
  const Cell king = node.King[side];
  if (king < 0) return false;
  const Cell from = undo.From;
  const Cell to = undo.To;
  if (from == undo.King[side]) return IsCellAttacked(node.Pos, king, !black);
  const int opened = LineStep(from, king);
  if (opened != 0 && RayAttack(node.Pos, king, opened, !black)) return true;
  const char arrived = node.Pos.Board[to];
  if (IsOwn(arrived, !black)) {
    const char u = Upper(arrived);
    if (IsJump(to, king) && (u == 'N' || u == 'A' || u == 'C')) return true;
    const int line = LineStep(to, king);
    if (line != 0 && line != opened && RayAttack(node.Pos, king, line, !black)) return true;
  }
  if (undo.EnPassantCell >= 0) {
    const int step = LineStep(undo.EnPassantCell, king);
    if (step != 0 && RayAttack(node.Pos, king, step, !black)) return true;
  }
  return false;
}

// True when the side to move has a move onto an empty cell other than an
// en-passant capture: such a move changes the material by 0 or, promoting,
// raises it.
bool HasQuietMove(const TPosition& pos) {
  const bool black = pos.BlackToMove;
  const auto& board = pos.Board;
  auto anyStep = [&](Cell from, const auto& dirs) {
    for (int d : dirs) {
      if (board[from + d] == EmptyCell) return true;
    }
    return false;
  };
  for (int file = 0; file < MaxFiles; ++file) {
    for (int rank = 0; rank < MaxRanks; ++rank) {
      const Cell cell = CellOf(file, rank);
      const char c = board[cell];
      if (!IsOwn(c, black)) continue;
      const int kind = PieceKind(c);
      if (kind == 1) {
        if (board[cell + (black ? -1 : 1)] == EmptyCell) return true;
        continue;
      }
      const TPieceSteps& steps = PieceSteps[kind];
      for (int i = 0; i < steps.Count; ++i)
        if (anyStep(cell, steps.Sets[i].Dirs)) return true;
    }
  }
  return false;
}

// A capture onto the exchange cell with its material gain for the capturer
// and its place in the search order (lower first).
struct TCapture {
  TMove Move;
  int Gain;
  int Order;
};

// At most 16 source cells (8 knight jumps, the first piece on each of 8
// lines) can reach one cell, and a pawn makes at most 6 moves there.
constexpr int MaxCapturesTo = 128;

// Attacker order: least valuable first, the king last.
inline int AttackerOrder(char piece) {
  const int value = UValue(piece);
  return PieceKind(piece) == 8 ? 10000 : value;
}

// Every move of the side to move whose to-cell is cell, when cell holds a piece
// of the other side: exactly the moves of GenMoves (no options) with that
// to-cell, sorted least valuable attacker first (queen promotions first).
int CapturesTo(const TPosition& pos, Cell cell, TCapture* out) {
  const bool black = pos.BlackToMove;
  const auto& board = pos.Board;
  const int targetValue = UValue(board[cell]);
  int count = 0;
  auto add = [&](Cell from, int kind) {
    const int gain = targetValue + (kind != 0 ? KindValue[kind] - 100 : 0);
    const int order = AttackerOrder(board[from]) * 4096 + (kind != 0 ? 2000 - KindValue[kind] : 0);
    out[count++] = {EncodeMove(from, cell, kind), gain, order};
  };
  // Pawns: white captures go -14 and +16, black ones +14 and -16.
  const char pawn = black ? 'p' : 'P';
  const Cell pawnFrom[2] = {black ? cell - 14 : cell + 14, black ? cell + 16 : cell - 16};
  const int rank = RankOf(cell);
  const bool promotes = rank == 0 || rank == 7;
  const int kinds = HasTenFiles(pos) ? 6 : 4;
  for (Cell from : pawnFrom) {
    if (board[from] != pawn) continue;
    if (promotes) {
      for (int k = 0; k < kinds; ++k) add(from, PromotionKinds[k]);
    } else {
      add(from, 0);
    }
  }
  // Knight jumps: knights, archbishops, chancellors.
  for (int d : KnightDirs) {
    const Cell from = cell + d;
    const char c = board[from];
    if (!IsOwn(c, black)) continue;
    const char u = Upper(c);
    if (u == 'N' || u == 'A' || u == 'C') add(from, 0);
  }
  // Lines: the first piece on each line, and the king one step away.
  for (int d : RookDirs) {
    Cell from = cell + d;
    while (board[from] == EmptyCell) from += d;
    const char c = board[from];
    if (!IsOwn(c, black)) continue;
    const char u = Upper(c);
    if (u == 'R' || u == 'C' || u == 'Q' || (u == 'K' && from == cell + d)) add(from, 0);
  }
  for (int d : BishopDirs) {
    Cell from = cell + d;
    while (board[from] == EmptyCell) from += d;
    const char c = board[from];
    if (!IsOwn(c, black)) continue;
    const char u = Upper(c);
    if (u == 'B' || u == 'A' || u == 'Q' || (u == 'K' && from == cell + d)) add(from, 0);
  }
  std::sort(out, out + count, [](const TCapture& x, const TCapture& y) { return x.Order < y.Order; });
  return count;
}

// The exchange value for the side to move in node under the window
// (alpha, beta): exact when the true value lies strictly inside, at most alpha
// when the true value is at most alpha, at least beta when it is at least beta.
// node is changed during the call and restored before it returns. last is
// the capture that led to node (null when unknown); safeBeforeLast tells that
// the side to move was not in check before it, so that only that capture
// can have given check; lastTested, that the capture itself was tested for
// legality (the side that made it is not in check now).
std::int32_t FastExchange(TNode& node, Cell cell, std::int32_t alpha, std::int32_t beta, const TUndo* last,
                          bool safeBeforeLast, bool lastTested) {
  const std::int32_t stand = MoverMaterial(node);
  if (stand >= beta) return stand;
  std::int32_t best = stand;
  if (stand > alpha) alpha = stand;
  // A capture is worth at most the material right after it, since the other
  // side may stand pat: stand + value on the cell (+ a queen promotion).
  if (stand + UValue(node.Pos.Board[cell]) + (KindValue[7] - 100) <= alpha) return best;
  TCapture captures[MaxCapturesTo];
  const int count = CapturesTo(node.Pos, cell, captures);
  const bool black = node.Pos.BlackToMove;
  int inCheck = -1;  // unknown until a capture needs it
  for (int i = 0; i < count; ++i) {
    if (stand + captures[i].Gain <= alpha) continue;
    if (inCheck < 0)
      inCheck = (last != nullptr && safeBeforeLast ? AttackedAfter(node, *last, black) : KingAttacked(node, black)) ? 1 : 0;
    TUndo undo;
    Do(node, captures[i].Move, undo);
    if (inCheck ? KingAttacked(node, black) : AttackedAfter(node, undo, black)) {
      Undo(node, undo);
      continue;
    }
    const std::int32_t v = -FastExchange(node, cell, -beta, -alpha, &undo, lastTested, true);
    Undo(node, undo);
    if (v > best) {
      best = v;
      if (v > alpha) {
        alpha = v;
        if (alpha >= beta) break;
      }
    }
  }
  return best;
}

// The moves of the side to move that change the material: every capture of
// a piece (exactly those of GenMoves with an occupied to-cell), and every
// pawn move (pushes, promotions, captures, en passant). Together with
// HasQuietMove, which stands for the other moves onto empty cells (all worth
// the material as it is), they give every follow-up's value.
int MaterialMoves(const TPosition& pos, TMove* moves) {
  const bool black = pos.BlackToMove;
  const auto& board = pos.Board;
  const std::span<TMove> buffer(moves, MaxMoves);
  int count = 0;
  auto captures = [&](Cell from, const auto& dirs, bool slide) {
    for (int d : dirs) {
      Cell c = from + d;
      if (slide)
        while (board[c] == EmptyCell) c += d;
      if (IsOwn(board[c], !black)) AppendMove(buffer, count, EncodeMove(from, c, 0));
    }
  };
  for (int file = 0; file < MaxFiles; ++file) {
    for (int rank = 0; rank < MaxRanks; ++rank) {
      const Cell cell = CellOf(file, rank);
      const char c = board[cell];
      if (!IsOwn(c, black)) continue;
      const int kind = PieceKind(c);
      if (kind == 1) {
        GenPawnMoves(buffer, count, pos, cell, black ? BlackPawnDirs : WhitePawnDirs, false, false);
        continue;
      }
      const TPieceSteps& steps = PieceSteps[kind];
      for (int i = 0; i < steps.Count; ++i) captures(cell, steps.Sets[i].Dirs, steps.Sets[i].Slide);
    }
  }
  return count;
}

// Material gain, for the mover, of a move onto an empty cell.
inline std::int32_t QuietGain(const TPosition& pos, TMove move) {
  const std::int32_t delta = MaterialDelta(pos, move);
  return pos.BlackToMove ? -delta : delta;
}

// Order key of a capture (low byte of the move word, higher first).
inline TMove CaptureKey(const TPosition& pos, TMove move) {
  const int gain = UValue(pos.Board[MoveTo(move)]) + (MoveKind(move) != 0 ? KindValue[MoveKind(move)] - 100 : 0);
  return static_cast<TMove>(std::min(255, gain / 8));
}

void SortByKey(TMove* moves, int count) {
  std::sort(moves, moves + count, [](TMove x, TMove y) { return (x & 0xFF) > (y & 0xFF); });
}

// The value of one reply (node: after the reply, the mover to move; inCheck:
// whether the mover's king is attacked there) under
// the bound beta (the current minimum over replies): exact when below beta,
// otherwise some value at least beta. The caller has ruled out that the
// mover can capture a king here. node is changed during the call and
// restored before it returns.
std::int32_t ReplyValue(TNode& node, bool inCheck, std::int32_t beta) {
  const TPosition& pos = node.Pos;
  const bool black = pos.BlackToMove;
  const std::int32_t material = MoverMaterial(node);
  if (!inCheck && material >= beta && HasQuietMove(pos)) return material;

  std::array<TMove, MaxMoves> moves;
  int count = 0;
  std::int32_t best = ScoreMin;
  if (inCheck) {
    // Every follow-up needs its legality test.
    GenMoves(moves, count, pos, 0);
  } else {
    // Quiet piece moves all keep the material as it is; only the moves
    // that change it need to be looked at one by one.
    count = MaterialMoves(pos, moves.data());
    if (HasQuietMove(pos)) best = material;
    if (best >= beta) return best;
  }
  bool found = false;
  int captureCount = 0;
  for (int i = 0; i < count; ++i) {
    const TMove move = moves[i];
    if (pos.Board[MoveTo(move)] != EmptyCell) {
      moves[captureCount++] = move | CaptureKey(pos, move);
      continue;
    }
    const std::int32_t v = material + QuietGain(pos, move);
    if (inCheck) {
      if (found && v <= best) continue;
      TUndo undo;
      Do(node, move, undo);
      const bool illegal = KingAttacked(node, black);
      Undo(node, undo);
      if (illegal) continue;
      found = true;
    }
    if (v > best) {
      best = v;
      if (best >= beta) return best;
    }
  }
  SortByKey(moves.data(), captureCount);
  for (int i = 0; i < captureCount; ++i) {
    const TMove move = moves[i] & ~TMove{0xFF};
    const Cell to = MoveTo(move);
    const int kind = MoveKind(move);
    const std::int32_t bound = material + UValue(pos.Board[to]) + (kind != 0 ? KindValue[kind] - 100 : 0);
    if (bound <= best && (found || !inCheck)) continue;
    TUndo undo;
    Do(node, move, undo);
    if (inCheck) {
      if (KingAttacked(node, black)) {
        Undo(node, undo);
        continue;
      }
      found = true;
      if (bound <= best) {
        Undo(node, undo);
        continue;
      }
    }
    const std::int32_t lo = std::max(best, -WindowBound);
    const std::int32_t hi = std::min(beta, WindowBound);
    // The opponent was not in check before this follow-up (the caller ruled
    // out replies that leave its king capturable); the follow-up itself was
    // tested only when the mover was in check.
    const std::int32_t v = -FastExchange(node, to, -hi, -lo, &undo, true, inCheck);
    Undo(node, undo);
    if (v > best) {
      best = v;
      if (best >= beta) return best;
    }
  }
  if (inCheck && !found) return ScoreMin + 1;
  return best;
}

// Order key of a reply: captures first, most valuable victim first, then the
// least valuable attacker; then promotions.
inline TMove ReplyKey(const TPosition& pos, TMove move) {
  const char target = pos.Board[MoveTo(move)];
  if (target != EmptyCell) return static_cast<TMove>(100 + PieceKind(target) * 10 - PieceKind(pos.Board[MoveFrom(move)]));
  return MoveKind(move) != 0 ? static_cast<TMove>(50 + MoveKind(move)) : 0;
}

std::int32_t FastTactical(const TNode& root, TMove move) {
  const bool moverBlack = root.Pos.BlackToMove;
  TNode after = root;
  Apply(after, move);
  // A reply would capture a king of the mover.
  if (KingAttacked(after, moverBlack)) return ScoreMin;
  std::array<TMove, MaxMoves> replies;
  int count = 0;
  GenMoves(replies, count, after.Pos, 0);
  for (int i = 0; i < count; ++i) replies[i] |= ReplyKey(after.Pos, replies[i]);
  SortByKey(replies.data(), count);
  const bool opponentInCheck = KingAttacked(after, !moverBlack);
  std::int32_t result = ScoreMax;
  for (int i = 0; i < count; ++i) {
    TUndo undo;
    Do(after, replies[i] & ~TMove{0xFF}, undo);
    // A follow-up would capture a king of the opponent: worth ScoreMax,
    // which never lowers the minimum.
    if (!(opponentInCheck ? KingAttacked(after, !moverBlack) : AttackedAfter(after, undo, !moverBlack))) {
      // The mover's king is safe before the reply; only the reply can attack it.
      const bool inCheck = AttackedAfter(after, undo, moverBlack);
      const std::int32_t v = ReplyValue(after, inCheck, result);
      if (v < result) result = v;
    }
    Undo(after, undo);
    // Nothing lies below ScoreMin, and the next reply's window could not be negated.
    if (result == ScoreMin) break;
  }
  if (result == ScoreMax && !opponentInCheck) result = 0;
  return result;
}

}  // namespace

void SetSearchMode(TSearchMode mode) { Mode.store(mode, std::memory_order_relaxed); }
TSearchMode GetSearchMode() { return Mode.load(std::memory_order_relaxed); }

int PieceValue(char piece) { return UValue(piece); }

std::int32_t MaterialBalance(const TPosition& pos) {
  const std::int32_t sum = MaterialWhite(pos);
  return pos.BlackToMove ? -sum : sum;
}

std::int32_t ExchangeScore(const TPosition& pos, Cell cell) { return ExchangeScore(pos, cell, GetSearchMode()); }

std::int32_t ExchangeScore(const TPosition& pos, Cell cell, TSearchMode mode) {
  if (mode == TSearchMode::Literal) return LiteralExchange(pos, cell);
  TNode node = MakeNode(pos);
  return FastExchange(node, cell, -WindowBound, WindowBound, nullptr, false, false);
}

std::int32_t TacticalScore(const TPosition& pos, TMove move) { return TacticalScore(pos, move, GetSearchMode()); }

std::int32_t TacticalScore(const TPosition& pos, TMove move, TSearchMode mode) {
  if (mode == TSearchMode::Literal) return LiteralTactical(pos, move);
  return FastTactical(MakeNode(pos), move);
}

void TacticalScores(const TPosition& pos, const TMove* moves, std::int32_t* scores, int count, TSearchMode mode) {
  if (mode == TSearchMode::Literal) {
    for (int i = 0; i < count; ++i) scores[i] = LiteralTactical(pos, moves[i]);
    return;
  }
  const TNode root = MakeNode(pos);
  for (int i = 0; i < count; ++i) scores[i] = FastTactical(root, moves[i]);
}
