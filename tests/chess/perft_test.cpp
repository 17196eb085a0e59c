// Perft: the reference counts of tests/data/perft.txt for all five variants,
// and a smaller tree in which every node is checked for invariants that tie
// the generator, the legality filter, the check test and make-move together.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chess/attack.h"
#include "chess/makemove.h"
#include "chess/movetype.h"
#include "chess/perft.h"
#include "chess/selfcheck.h"
#include "chess_test_util.h"
#include "reference_moves.h"

using namespace chesstest;

namespace {

struct PerftLine {
  int Number = 0;  // line number in the file, from 1
  std::string Variant;
  std::string Fen;
  std::vector<std::uint64_t> Counts;  // Counts[d - 1] = perft(d)
};

std::vector<PerftLine> ReadPerftFile() {
  std::vector<PerftLine> lines;
  std::ifstream in(std::string(ORVANE_SOURCE_DIR) + "/tests/data/perft.txt");
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    number++;
    if (text.empty() || text[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream split(text);
    for (std::string field; std::getline(split, field, ';');) fields.push_back(field);
    PerftLine line;
    line.Number = number;
    if (fields.size() >= 3) {
      line.Variant = fields[0];
      line.Fen = fields[1];
      for (std::size_t i = 2; i < fields.size(); i++) {
        // "Dn count", with n the next depth.
        const auto blank = fields[i].find(' ');
        if (fields[i][0] != 'D' || blank == std::string::npos ||
            std::stoi(fields[i].substr(1, blank - 1)) != static_cast<int>(i) - 1) {
          line.Counts.clear();
          break;
        }
        line.Counts.push_back(std::stoull(fields[i].substr(blank + 1)));
      }
    }
    lines.push_back(line);  // a malformed line fails its own test
  }
  return lines;
}

const std::vector<PerftLine>& PerftLines() {
  static const std::vector<PerftLine> lines = ReadPerftFile();
  return lines;
}

std::vector<int> LineIndexes() {
  std::vector<int> indexes;
  for (std::size_t i = 0; i < PerftLines().size(); i++) indexes.push_back(static_cast<int>(i));
  return indexes;
}

std::string LineName(const testing::TestParamInfo<int>& info) {
  const PerftLine& line = PerftLines()[info.param];
  return "Line" + std::to_string(line.Number) + "_" + line.Variant;
}

// Under the sanitizers every count is checked only up to this many leaves,
// which keeps that run to a few seconds a line.
constexpr std::uint64_t SanitizedLeafBudget = 300000;

class PerftFile : public testing::TestWithParam<int> {};

TEST_P(PerftFile, CountsAtEveryGivenDepth) {
  const PerftLine& line = PerftLines()[GetParam()];
  ASSERT_FALSE(line.Counts.empty()) << "malformed line " << line.Number;
  const TPosition pos = Fen(line.Fen);
  TPerftBuffers buffers;
  for (std::size_t depth = 1; depth <= line.Counts.size(); depth++) {
    const std::uint64_t expected = line.Counts[depth - 1];
    if (ORVANE_SANITIZED && depth > 1 && expected > SanitizedLeafBudget) break;
    EXPECT_EQ(Perft(pos, static_cast<int>(depth), buffers), expected)
        << line.Variant << " " << line.Fen << " depth " << depth;
  }
}

INSTANTIATE_TEST_SUITE_P(Reference, PerftFile, testing::ValuesIn(LineIndexes()), LineName);

// ---------------------------------------------------------------------------
// Invariants at every node.

struct Walk {
  const TPosition& Root;
  int Nodes = 0;
  bool WithReference = true;

  void Check(const TPosition& pos, const std::string& path) {
    Nodes++;
    SCOPED_TRACE(path.empty() ? "root" : "after" + path);

    // The board keeps its shape: squares hold square characters, border stays border.
    ASSERT_EQ(PositionFault(pos), "");
    for (int cell = 0; cell < BoardCells; cell++) {
      ASSERT_EQ(pos.Board[cell] == BorderCell, Root.Board[cell] == BorderCell) << cell;
    }
    // Castling rights and the en-passant field agree with the board.
    ASSERT_EQ(GameFault(pos), "");

    // The legal list is the literal filter: copy, make, side back, not in check.
    for (bool castling : {true, false}) {
      std::array<TMove, MaxMoves> pseudo;
      int count = 0;
      GenMoves(pseudo, count, pos, castling ? goCastling : 0);
      std::vector<TMove> literal;
      for (int i = 0; i < count; i++) {
        TPosition copy = pos;
        MakeMove(copy, pseudo[i]);
        copy.BlackToMove = !copy.BlackToMove;
        const bool leaves = InCheck(copy);
        ASSERT_EQ(LeavesKingAttacked(pos, pseudo[i]), leaves) << MoveToStr(pseudo[i]);
        if (!leaves) literal.push_back(pseudo[i]);
        if (!castling) {
          ASSERT_FALSE(IsCastlingMove(pos, pseudo[i])) << MoveToStr(pseudo[i]);
        }
      }
      TMoveList legal;
      GenLegalMoves(legal, pos, castling);
      ASSERT_EQ(std::vector<TMove>(legal.begin(), legal.end()), literal) << "castling " << castling;
      ASSERT_EQ(LegalMoves(pos, castling), Texts(legal.begin(), legal.Count));
    }

    // Check agrees with the attack test on the king, before and after every move.
    const Cell king = OnlyKing(pos, pos.BlackToMove);
    if (king >= 0) {
      ASSERT_EQ(InCheck(pos), IsCellAttacked(pos, king, !pos.BlackToMove));
    }
    TMoveList legal;
    GenLegalMoves(legal, pos, true);
    for (const TMove move : legal) {
      TPosition next = pos;
      ASSERT_TRUE(MakeMove(next, move));
      ASSERT_NE(next.BlackToMove, pos.BlackToMove);
      const Cell theirs = OnlyKing(next, next.BlackToMove);
      if (theirs >= 0) {
        ASSERT_EQ(InCheck(next), IsCellAttacked(next, theirs, pos.BlackToMove))
            << "gives check " << MoveToStr(move);
      }
    }

    if (WithReference) {
      const reference::Board ref = reference::FromPosition(pos);
      ASSERT_EQ(LegalMoves(pos, true), reference::Texts(reference::Legal(ref, true)));
      ASSERT_EQ(InCheck(pos), reference::KingAttacked(ref, pos.BlackToMove));
    }
  }

  void Visit(const TPosition& pos, int depth, const std::string& path) {
    Check(pos, path);
    if (depth == 0 || testing::Test::HasFatalFailure()) return;
    TMoveList legal;
    GenLegalMoves(legal, pos, true);
    for (int i = 0; i < legal.Count && !testing::Test::HasFatalFailure(); i++) {
      TPosition next = pos;
      MakeMove(next, legal[i]);
      Visit(next, depth - 1, path + " " + MoveToStr(legal[i]));
    }
  }
};

class PerftInvariants : public testing::TestWithParam<int> {};

TEST_P(PerftInvariants, HoldAtEveryNode) {
  const PerftLine& line = PerftLines()[GetParam()];
  const TPosition pos = Fen(line.Fen);
  Walk walk{pos};
  // Every node down to the deepest ply that keeps the tree within the budget.
  const std::uint64_t budget = ORVANE_SANITIZED ? 4000 : 60000;
  int depth = 0;
  std::uint64_t expectedNodes = 1;
  while (depth < static_cast<int>(line.Counts.size()) && expectedNodes + line.Counts[depth] <= budget)
    expectedNodes += line.Counts[depth++];
  ASSERT_GE(depth, 1) << line.Fen;
  walk.Visit(pos, depth, "");
  EXPECT_EQ(static_cast<std::uint64_t>(walk.Nodes), expectedNodes) << line.Fen;
}

INSTANTIATE_TEST_SUITE_P(Reference, PerftInvariants, testing::ValuesIn(LineIndexes()), LineName);

}  // namespace
