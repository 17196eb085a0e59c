// The search node and the search's shortcuts against the plain position
// code: playing and taking back, the attack tests after a move, the
// check-evasion filter, the material moves and the quiet-move tests, on
// random placements with one king a side and on positions from random games.
#include "chess/searchnode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "chess/attack.h"
#include "chess/attackafter.h"
#include "chess/captures.h"
#include "chess/makemove.h"
#include "chess/material.h"
#include "chess/movetype.h"
#include "chess_test_util.h"

using namespace chesstest;

namespace {

#if ORVANE_SANITIZED
// With sanitizers the run uses 300 placements instead of 3000; TestPositions also takes the game
// count from this, Placements / 100, which gives 3 games here and 30 otherwise.
constexpr int Placements = 300;
#else
constexpr int Placements = 3000;
#endif

// A random placement with one king a side and density percent of the other
// squares taken.
TPosition KingsAndPieces(std::mt19937& rng, int files, int density) {
  // Each colour has three pawns among its nine letters, so a drawn piece is a pawn one time in
  // three; A and C are kept only on 10 files.
  static const std::string pieces = "PPPNBRACQpppnbracq";
  // Rank 0 is the first rank; every '1' stands for one empty square and stays one character per
  // square.
  std::vector<std::string> board(8, std::string(static_cast<std::size_t>(files), '1'));
  for (int rank = 0; rank < 8; ++rank)
    for (int file = 0; file < files; ++file) {
      // A square gets a piece when rng() % 100 falls below density, so density 20 fills about one
      // square in five.
      if (static_cast<int>(rng() % 100) >= density) continue;
      char c = pieces[rng() % pieces.size()];
      // A pawn drawn for the first or last rank is dropped rather than redrawn, so that square
      // stays empty.
      if (PieceKind(c) == Kind::Pawn && (rank == 0 || rank == 7)) continue;
      // On 8 files an A or C letter becomes a queen of the same colour.
      if (files == 8 && (PieceKind(c) == Kind::Archbishop || PieceKind(c) == Kind::Chancellor))
        c = IsWhitePiece(c) ? 'Q' : 'q';
      board[static_cast<std::size_t>(rank)][static_cast<std::size_t>(file)] = c;
    }
  // The white king is placed last and may overwrite a piece already drawn.
  board[rng() % 8][rng() % static_cast<unsigned>(files)] = 'K';
  // The black king is drawn again until it misses the white king's square. Nothing keeps the kings
  // apart or the side not to move out of check; the tests below skip the cases they cannot judge.
  for (;;) {
    char& cell = board[rng() % 8][rng() % static_cast<unsigned>(files)];
    if (cell == 'K') continue;
    cell = 'k';
    break;
  }
  std::string placement;
  // FEN lists the top rank first, so ranks go from 7 down to 0, with a slash after every rank but
  // rank 0.
  for (int rank = 7; rank >= 0; --rank) placement += board[static_cast<std::size_t>(rank)] + (rank ? "/" : "");
  // Only the side to move is random: there are no castling rights and no en passant square.
  return Fen(placement + (rng() % 2 ? " b" : " w") + " - - 0 1");
}

// Positions from random games of chess and Capablanca chess, where en
// passant, promotions and castling rights occur.
std::vector<TPosition> GamePositions(std::mt19937& rng, int games) {
  std::vector<TPosition> positions;
  // Even games start from the orthodox position and odd games from the Capablanca one.
  for (int game = 0; game < games; ++game) {
    TPosition pos = Fen(game % 2 ? CapablancaStart : OrthodoxStart);
    TMoveList legal;
    for (int ply = 0; ply < 120; ++ply) {
      // Each position is stored before its move, so a mate or stalemate that ends a game is kept.
      // The position after the 120th ply is not stored.
      positions.push_back(pos);
      GenLegalMoves(legal, pos, true);
      if (legal.Empty()) break;
      // The move is picked uniformly from the legal list, and the list is refilled each ply by
      // GenLegalMoves.
      MakeMove(pos, legal[rng() % static_cast<unsigned>(legal.Count)]);
    }
  }
  return positions;
}

// A capture, a promotion or en passant: what MaterialMoves gives, and what a
// plain move is not.
bool ChangesMaterial(const TPosition& pos, TMove move) {
  // Here en passant is the only capture whose target cell is empty. The tests that use this call
  // GenMoves without the goCastling flag.
  return pos.Board[MoveTo(move)] != EmptyCell || MoveKind(move) != Kind::None || IsEnPassantCapture(pos, move);
}

std::vector<TPosition> TestPositions() {
  // The fixed seed makes every test see the same positions on every run.
  std::mt19937 rng(20261213);
  std::vector<TPosition> positions = GamePositions(rng, Placements / 100);
  // Odd i gives 10 files, and densities run from 20 to 79 percent.
  for (int i = 0; i < Placements; ++i) positions.push_back(KingsAndPieces(rng, i % 2 ? 10 : 8, 20 + i % 60));
  return positions;
}

TEST(SearchNode, PlaysAsMakeMoveAndTakesBackToTheSameBytes) {
  for (const TPosition& pos : TestPositions()) {
    const TSearchNode start = MakeSearchNode(pos);
    std::array<TMove, MaxMoves> moves;
    int count = 0;
    // Only this test asks GenMoves for castling moves.
    GenMoves(moves, count, pos, goCastling);
    for (int i = 0; i < count; ++i) {
      TPosition expected = pos;
      MakeMove(expected, moves[i]);
      TSearchNode node = start;
      TTakeBack takeBack{};
      // Castling is played with PlayOnNode, which fills no TTakeBack, so these moves are checked
      // only going forward (see the skip below).
      if (IsCastlingMove(pos, moves[i])) {
        PlayOnNode(node, moves[i]);
      } else {
        PlayWithTakeBack(node, moves[i], takeBack);
      }
      const std::string where = BoardText(pos) + MoveToStr(moves[i]);
      // memcmp compares every byte of the position, padding included, so the node and MakeMove
      // must leave identical bytes and not just equal fields.
      ASSERT_EQ(std::memcmp(&node.Pos, &expected, sizeof expected), 0) << where;
      EXPECT_EQ(node.Material, WhiteMaterial(expected)) << where;
      EXPECT_EQ(node.Hash, BoardHash(expected)) << where;
      // The king cells are compared only when the node keeps simple kings.
      if (node.SimpleKings) {
        EXPECT_EQ(node.King, MakeSearchNode(expected).King) << where;
      }
      if (IsCastlingMove(pos, moves[i])) continue;
      TakeBack(node, takeBack);
      // After TakeBack the position, hash and material must all be those of the start.
      ASSERT_EQ(std::memcmp(&node.Pos, &pos, sizeof pos), 0) << where;
      EXPECT_EQ(node.Hash, start.Hash) << where;
      EXPECT_EQ(node.Material, start.Material) << where;
    }
  }
}

TEST(SearchNode, AttackAfterAMoveAgreesWithTheFullTest) {
  for (const TPosition& pos : TestPositions()) {
    const TSearchNode start = MakeSearchNode(pos);
    std::array<TMove, MaxMoves> moves;
    int count = 0;
    GenMoves(moves, count, pos, 0);
    for (int i = 0; i < count; ++i) {
      TSearchNode node = start;
      TTakeBack takeBack;
      PlayWithTakeBack(node, moves[i], takeBack);
      for (bool black : {false, true}) {
        // KingAttackedAfter is checked only for a king that was not attacked before the move, so
        // the test never asks it about a king already in check.
        if (NodeKingAttacked(start, black)) continue;
        EXPECT_EQ(KingAttackedAfter(node, takeBack, black), AnyKingAttacked(node.Pos, black))
            << BoardText(pos) << MoveToStr(moves[i]) << (black ? " black king" : " white king");
      }
    }
  }
}

TEST(SearchNode, NoMoveThatEndsACheckIsDropped) {
  int checks = 0, dropped = 0;
  for (const TPosition& pos : TestPositions()) {
    const TSearchNode node = MakeSearchNode(pos);
    const bool black = pos.BlackToMove;
    // Only positions where the node tracks the king of the side to move, and that king is in
    // check, are tested.
    if (!node.SimpleKings || node.King[black ? 1 : 0] < 0 || !InCheck(pos)) continue;
    ++checks;
    const TCheck check = FindCheck(pos, node.King[black ? 1 : 0], black);
    EXPECT_GE(check.Checkers, 1) << BoardText(pos);
    std::array<TMove, MaxMoves> moves;
    int count = 0;
    GenMoves(moves, count, pos, 0);
    for (int i = 0; i < count; ++i) {
      // Moves the filter keeps are not judged here. Every move it drops must leave the king
      // attacked, so the filter never loses a legal evasion.
      if (MayEndCheck(pos, check, moves[i])) continue;
      ++dropped;
      EXPECT_TRUE(LeavesKingAttacked(pos, moves[i])) << BoardText(pos) << MoveToStr(moves[i]);
    }
  }
  // These floors make sure the random positions really produced checks and dropped moves, so the
  // test cannot pass without testing anything.
  EXPECT_GT(checks, 100);
  EXPECT_GT(dropped, 1000);
}

TEST(SearchNode, AttackBeforeAPlainMoveAgreesWithPlayingIt) {
  for (const TPosition& pos : TestPositions()) {
    TSearchNode node = MakeSearchNode(pos);
    // other is the side not to move. The test asks whether a plain move of the side to move
    // attacks that side's king.
    const bool other = !pos.BlackToMove;
    // A position where the other king is already attacked is skipped, because any move would then
    // count as attacking it.
    if (NodeKingAttacked(node, other)) continue;
    const TSearchNode start = node;
    std::array<TMove, MaxMoves> moves;
    int count = 0;
    GenMoves(moves, count, pos, 0);
    for (int i = 0; i < count; ++i) {
      const TMove move = moves[i];
      if (ChangesMaterial(pos, move)) continue;
      TPosition after = pos;
      MakeMove(after, move);
      EXPECT_EQ(PlainMoveAttacksKing(node, MoveFrom(move), MoveTo(move), other), AnyKingAttacked(after, other))
          << BoardText(pos) << MoveToStr(move);
      // The node must come back from PlainMoveAttacksKing with its position bytes unchanged.
      ASSERT_EQ(std::memcmp(&node.Pos, &start.Pos, sizeof pos), 0) << BoardText(pos) << MoveToStr(move);
    }
  }
}

TEST(SearchNode, AttackedCellsAgreeWithTheCellTest) {
  for (const TPosition& pos : TestPositions())
    for (bool byBlack : {false, true}) {
      TAttackedCells attacked;
      MarkAttackedCells(pos, byBlack, attacked);
      for (int file = 0; file < MaxFiles; ++file)
        for (int rank = 0; rank < MaxRanks; ++rank) {
          const Cell cell = CellOf(file, rank);
          // Cells outside the variant's board are skipped; only real squares are compared.
          if (!IsBoardSquare(pos.Board[cell])) continue;
          ASSERT_EQ(attacked[cell], IsCellAttacked(pos, cell, byBlack))
              << BoardText(pos) << SquareName(cell) << (byBlack ? " by black" : " by white");
        }
    }
}

// The moves GenMoves makes, split as the search reads them: MaterialMoves
// gives exactly those that change the material; IsGeneratedMove knows every
// move of the list and no other from-to-promotion triple.
TEST(SearchNode, MaterialMovesAndGeneratedMovesMatchTheGenerator) {
  for (const TPosition& pos : TestPositions()) {
    std::array<TMove, MaxMoves> moves;
    int count = 0;
    GenMoves(moves, count, pos, 0);
    std::vector<TMove> all(moves.begin(), moves.begin() + count);
    std::vector<TMove> material;
    for (TMove move : all)
      if (ChangesMaterial(pos, move)) material.push_back(move);
    TMoveList found;
    MaterialMoves(pos, found);
    std::vector<TMove> got(found.begin(), found.end());
    // Both lists are sorted, because MaterialMoves need not give moves in the generator's order.
    std::sort(material.begin(), material.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, material) << BoardText(pos);
    // all is sorted so that binary_search can test whether it holds a move.
    std::sort(all.begin(), all.end());
    for (int file = 0; file < MaxFiles; ++file)
      for (int rank = 0; rank < MaxRanks; ++rank) {
        const Cell from = CellOf(file, rank);
        // Every occupied square is tried against every target cell with four promotion kinds. The
        // pair must answer true exactly for the triples the generator made.
        if (!IsBoardSquare(pos.Board[from]) || pos.Board[from] == EmptyCell) continue;
        for (int toFile = 0; toFile < MaxFiles; ++toFile)
          for (int toRank = 0; toRank < MaxRanks; ++toRank)
            for (int kind : {Kind::None, Kind::Queen, Kind::Knight, Kind::Chancellor}) {
              const TMove move = EncodeMove(from, CellOf(toFile, toRank), kind);
              ASSERT_EQ(IsGeneratedMove(pos, move), std::binary_search(all.begin(), all.end(), move))
                  << BoardText(pos) << MoveToStr(move);
            }
      }
  }
}

// The material moves after one piece of the side to move has moved, derived
// from those before, are those the generator finds there.
TEST(SearchNode, MaterialMovesAfterAMoveMatchTheGenerator) {
  for (const TPosition& pos : TestPositions()) {
    TMoveList before;
    MaterialMoves(pos, before);
    std::array<TMove, MaxMoves> moves;
    int count = 0;
    GenMoves(moves, count, pos, 0);
    for (int i = 0; i < count; ++i) {
      const TMove move = moves[i];
      // En passant is skipped because it also clears a third cell, and the change built below
      // moves only one piece.
      if (IsEnPassantCapture(pos, move)) continue;
      TPosition played = pos;
      MakeMove(played, move);
      // The same position with the same side to move and en passant field.
      TPosition changed = pos;
      // changed keeps the side to move and the en passant field, with only the moved piece, as it
      // stands after any promotion. The same side's material moves can then be found again by the
      // generator and by the derivation from before.
      changed.Board[MoveFrom(move)] = EmptyCell;
      changed.Board[MoveTo(move)] = played.Board[MoveTo(move)];
      TMoveList expected, derived;
      MaterialMoves(changed, expected);
      MaterialMovesAfterMove(changed, MoveFrom(move), MoveTo(move), before.View(), derived);
      std::vector<TMove> want(expected.begin(), expected.end());
      std::vector<TMove> got(derived.begin(), derived.end());
      std::sort(want.begin(), want.end());
      std::sort(got.begin(), got.end());
      ASSERT_EQ(got, want) << BoardText(pos) << MoveToStr(move);
    }
  }
}

// Quiet moves onto two cells survive any plain move of the other side.
TEST(SearchNode, QuietMovesOntoTwoCellsSurviveAPlainMove) {
  int held = 0;
  for (const TPosition& pos : TestPositions()) {
    const bool other = !pos.BlackToMove;
    // The test asks about the side not to move, which is the side to move after any of the moves
    // below.
    if (!HasQuietMovesToTwoCells(pos, other)) continue;
    ++held;
    std::array<TMove, MaxMoves> moves;
    int count = 0;
    GenMoves(moves, count, pos, 0);
    for (int i = 0; i < count; ++i) {
      const TMove move = moves[i];
      // Captures, promotions and en passant are not plain moves, so the claim is made only for the
      // others.
      if (ChangesMaterial(pos, move)) continue;
      TPosition after = pos;
      MakeMove(after, move);
      EXPECT_TRUE(HasQuietMove(after)) << BoardText(pos) << MoveToStr(move);
    }
  }
  // More than 100 positions must meet the condition, so the test cannot pass without testing
  // anything.
  EXPECT_GT(held, 100);
}

}  // namespace
