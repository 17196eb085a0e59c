// A second move generator for the tests, written from the rules of the game in
// file/rank coordinates with no border cells, no shared direction tables and no
// move buffers: slow and plain, so that its lists can judge the engine's.
// It produces moves in the engine's documented order (board walk a1, a2 ... j8;
// per piece the fixed sequence of step sets; along a line from near to far).
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "chess/board.h"

namespace reference {

struct Step {
  int File, Rank;
};

// The same geometry as the engine's tables, written as (file, rank) steps.
inline constexpr Step Orthogonal[] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
inline constexpr Step Diagonal[] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
inline constexpr Step Jumps[] = {{-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}, {1, 2}, {2, 1}, {2, -1}, {1, -2}};
inline constexpr char PromotionLetters[] = {'q', 'r', 'b', 'n', 'a', 'c'};

struct Board {
  std::array<std::array<char, 8>, 10> Sq{};  // [file][rank]; '.' empty; files past Files unused
  int Files = 8;
  bool Black = false;
  std::array<int, 4> Castling{-1, -1, -1, -1};
  std::string EnPassant = "-";

  bool On(int f, int r) const { return f >= 0 && f < Files && r >= 0 && r < 8; }
  char At(int f, int r) const { return Sq[f][r]; }
};

struct Move {
  int FromFile, FromRank, ToFile, ToRank;
  char Promotion;  // 0 or a lower-case letter

  std::string Text() const {
    std::string s{static_cast<char>('a' + FromFile), static_cast<char>('1' + FromRank), static_cast<char>('a' + ToFile),
                  static_cast<char>('1' + ToRank)};
    if (Promotion) s += Promotion;
    return s;
  }
};

inline bool IsWhite(char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsBlack(char c) { return c >= 'a' && c <= 'z'; }
inline bool IsSide(char c, bool black) { return black ? IsBlack(c) : IsWhite(c); }
inline char Upper(char c) { return IsBlack(c) ? static_cast<char>(c - 'a' + 'A') : c; }

// Reads the engine's record through the published cell formula only.
inline Board FromPosition(const TPosition& pos) {
  Board b;
  b.Files = pos.Board[35 + 15 * 8] == '#' ? 8 : 10;
  for (int f = 0; f < 10; f++)
    for (int r = 0; r < 8; r++) b.Sq[f][r] = pos.Board[35 + 15 * f + r];
  b.Black = pos.BlackToMove;
  for (int i = 0; i < 4; i++) b.Castling[i] = pos.CastlingFiles[i];
  b.EnPassant = pos.EnPassant.data();
  return b;
}

// True when a piece of the given colour attacks (could capture on) file f, rank r.
inline bool Attacked(const Board& b, int f, int r, bool byBlack) {
  auto is = [&](int ff, int rr, std::string_view kinds) {
    if (!b.On(ff, rr)) return false;
    char c = b.At(ff, rr);
    return IsSide(c, byBlack) && kinds.find(Upper(c)) != std::string_view::npos;
  };
  const int pawnRank = byBlack ? r + 1 : r - 1;  // where an attacking pawn stands
  if (is(f - 1, pawnRank, "P") || is(f + 1, pawnRank, "P")) return true;
  for (Step s : Jumps)
    if (is(f + s.File, r + s.Rank, "NAC")) return true;
  for (Step s : Orthogonal) {
    if (is(f + s.File, r + s.Rank, "K")) return true;
    for (int ff = f + s.File, rr = r + s.Rank; b.On(ff, rr); ff += s.File, rr += s.Rank) {
      if (b.At(ff, rr) == '.') continue;
      if (is(ff, rr, "RCQ")) return true;
      break;
    }
  }
  for (Step s : Diagonal) {
    if (is(f + s.File, r + s.Rank, "K")) return true;
    for (int ff = f + s.File, rr = r + s.Rank; b.On(ff, rr); ff += s.File, rr += s.Rank) {
      if (b.At(ff, rr) == '.') continue;
      if (is(ff, rr, "BAQ")) return true;
      break;
    }
  }
  return false;
}

// True when any king of that colour is attacked (false when it has none).
inline bool KingAttacked(const Board& b, bool black) {
  const char king = black ? 'k' : 'K';
  for (int f = 0; f < b.Files; f++)
    for (int r = 0; r < 8; r++)
      if (b.At(f, r) == king && Attacked(b, f, r, !black)) return true;
  return false;
}

struct Options {
  bool Castling = false;
  bool PawnAttacks = false;
  bool OwnPieces = false;
};

inline void PieceSteps(const Board& b, int f, int r, const Step* steps, int n, bool slide, bool own,
                       std::vector<Move>& out) {
  for (int i = 0; i < n; i++) {
    for (int ff = f + steps[i].File, rr = r + steps[i].Rank; b.On(ff, rr); ff += steps[i].File, rr += steps[i].Rank) {
      const char c = b.At(ff, rr);
      if (IsSide(c, b.Black) && !own) break;
      out.push_back({f, r, ff, rr, 0});
      if (!slide || c != '.') break;
    }
  }
}

inline void PawnTo(const Board& b, int f, int r, int tf, int tr, std::vector<Move>& out) {
  if (tr == 0 || tr == 7) {
    for (int i = 0; i < (b.Files == 10 ? 6 : 4); i++) out.push_back({f, r, tf, tr, PromotionLetters[i]});
  } else {
    out.push_back({f, r, tf, tr, 0});
  }
}

inline void PawnMoves(const Board& b, int f, int r, const Options& o, std::vector<Move>& out) {
  const bool white = IsWhite(b.At(f, r));
  const int up = white ? 1 : -1;
  if (!o.PawnAttacks && b.On(f, r + up) && b.At(f, r + up) == '.') {
    PawnTo(b, f, r, f, r + up, out);
    if (r == (white ? 1 : 6) && b.At(f, r + 2 * up) == '.') out.push_back({f, r, f, r + 2 * up, 0});
  }
  const int sides[2] = {white ? -1 : 1, white ? 1 : -1};  // white: left then right; black mirrored
  for (int side : sides) {
    const int tf = f + side, tr = r + up;
    if (!b.On(tf, tr)) continue;
    const char c = b.At(tf, tr);
    const bool enemy = white ? IsBlack(c) : IsWhite(c);
    const bool mine = white ? IsWhite(c) : IsBlack(c);
    const std::string name{static_cast<char>('a' + tf), static_cast<char>('1' + tr)};
    // En passant: the named square, on the capturer's sixth rank, with the
    // double-stepped enemy pawn right behind it.
    const bool passant = c == '.' && name == b.EnPassant && tr == (white ? 5 : 2) && b.At(tf, r) == (white ? 'p' : 'P');
    if (enemy || (o.OwnPieces && mine) || passant || (c == '.' && o.PawnAttacks)) PawnTo(b, f, r, tf, tr, out);
  }
}

// Castling under the one rule of all five variants; the king "captures" its rook.
inline void CastlingMoves(const Board& b, int kf, int kr, std::vector<Move>& out) {
  const char rook = b.Black ? 'r' : 'R';
  for (int side = 0; side < 2; side++) {
    const int rf = b.Castling[(b.Black ? 2 : 0) + side];
    if (rf < 0 || rf >= b.Files || b.At(rf, kr) != rook) continue;
    const int kingTo = side == 0 ? b.Files - 2 : 2;
    const int rookTo = side == 0 ? b.Files - 3 : 3;
    const int lo = std::min(std::min(kf, kingTo), std::min(rf, rookTo));
    const int hi = std::max(std::max(kf, kingTo), std::max(rf, rookTo));
    bool ok = true;
    for (int f = lo; f <= hi && ok; f++)
      if (f != kf && f != rf && b.At(f, kr) != '.') ok = false;
    for (int f = std::min(kf, kingTo); f <= std::max(kf, kingTo) && ok; f++)
      if (Attacked(b, f, kr, !b.Black)) ok = false;
    if (ok) out.push_back({kf, kr, rf, kr, 0});
  }
}

// The pseudo-legal moves of the side to move, in the engine's order.
inline std::vector<Move> Generate(const Board& b, const Options& o) {
  std::vector<Move> out;
  for (int f = 0; f < b.Files; f++)
    for (int r = 0; r < 8; r++) {
      const char c = b.At(f, r);
      if (!IsSide(c, b.Black)) continue;
      switch (Upper(c)) {
        case 'P': PawnMoves(b, f, r, o, out); break;
        case 'N': PieceSteps(b, f, r, Jumps, 8, false, o.OwnPieces, out); break;
        case 'B': PieceSteps(b, f, r, Diagonal, 4, true, o.OwnPieces, out); break;
        case 'R': PieceSteps(b, f, r, Orthogonal, 4, true, o.OwnPieces, out); break;
        case 'Q':
          PieceSteps(b, f, r, Orthogonal, 4, true, o.OwnPieces, out);
          PieceSteps(b, f, r, Diagonal, 4, true, o.OwnPieces, out);
          break;
        case 'A':
          PieceSteps(b, f, r, Jumps, 8, false, o.OwnPieces, out);
          PieceSteps(b, f, r, Diagonal, 4, true, o.OwnPieces, out);
          break;
        case 'C':
          PieceSteps(b, f, r, Orthogonal, 4, true, o.OwnPieces, out);
          PieceSteps(b, f, r, Jumps, 8, false, o.OwnPieces, out);
          break;
        case 'K':
          PieceSteps(b, f, r, Orthogonal, 4, false, o.OwnPieces, out);
          PieceSteps(b, f, r, Diagonal, 4, false, o.OwnPieces, out);
          if (o.Castling) CastlingMoves(b, f, r, out);
          break;
        default: break;
      }
    }
  return out;
}

// Plays a move produced by Generate (board and side only: enough to judge legality).
inline Board Play(const Board& b, const Move& m) {
  Board n = b;
  const char mover = b.At(m.FromFile, m.FromRank);
  const char target = b.At(m.ToFile, m.ToRank);
  if ((mover == 'K' && target == 'R') || (mover == 'k' && target == 'r')) {
    n.Sq[m.FromFile][m.FromRank] = '.';
    n.Sq[m.ToFile][m.ToRank] = '.';
    const bool kingSide = m.ToFile > m.FromFile;
    n.Sq[kingSide ? b.Files - 2 : 2][m.FromRank] = mover;
    n.Sq[kingSide ? b.Files - 3 : 3][m.FromRank] = target;
  } else {
    if (Upper(mover) == 'P' && m.FromFile != m.ToFile && target == '.') n.Sq[m.ToFile][m.FromRank] = '.';
    char placed = mover;
    if (m.Promotion) placed = IsWhite(mover) ? static_cast<char>(m.Promotion - 'a' + 'A') : m.Promotion;
    n.Sq[m.ToFile][m.ToRank] = placed;
    n.Sq[m.FromFile][m.FromRank] = '.';
  }
  n.Black = !b.Black;
  return n;
}

inline std::vector<std::string> Texts(const std::vector<Move>& moves) {
  std::vector<std::string> out;
  for (const Move& m : moves) out.push_back(m.Text());
  return out;
}

// The legal moves: the pseudo-legal ones after which no king of the mover is attacked.
inline std::vector<Move> Legal(const Board& b, bool castling) {
  Options o;
  o.Castling = castling;
  std::vector<Move> out;
  for (const Move& m : Generate(b, o))
    if (!KingAttacked(Play(b, m), b.Black)) out.push_back(m);
  return out;
}

}  // namespace reference
