// Crowded boards, where the exact search used to think for seconds to
// minutes: the move choice's best score and its tied-best moves, as the
// exact search that scored every root move fully gave them where it finished.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "select/select_support.h"
#include "select/rootsearch.h"

namespace {

struct TCrowdedBoard {
  const char* Fen;
  std::int32_t Best;
  const char* Tied;  // the moves with the best score, in any order
};

// Recorded from the search that scored every root move exactly.
const TCrowdedBoard Recorded[] = {
    // 40 pieces, Gothic (11 s then).
    {"5k4/1KR7/5q3b/CBqn1qqQqq/N1Q1QcQqQN/nQqQQrQQA1/qq1Q1qcRBq/4a5 w - - 0 1", ScoreMax, "e4e8 h5e8"},
    // 40 pieces, Capablanca.
    {"k9/10/6K3/NqQaq1b1qB/nqq1rqAq1q/NqC1QcBQ1Q/2QQQnRqQ1/1qQbQ1rR1Q b - - 0 1", ScoreMax,
     "b5e8 d5f7 e5e8 e5g7 f4f7 i5g7"},
    // 32 pieces, chess.
    {"3k1B2/1qq1q2r/2QbQqQ1/2B1R1Nn/qrqqqQqb/Q3QQNQ/2Q2n2/3RK3 w - - 0 1", 1475, "f8e7"},
    // 61 pieces, chess (30 s then): 83 moves tie.
    {"QQQQQQqQ/QQQQQqQQ/qQQqQQQK/QqqQQqQ1/qQQqqqq1/qqqqQqq1/QQqqqqqk/QqqqQQqq b - - 0 1", -1800,
     "a3a2 a3b4 a3b2 a4a5 a4b4 a6a7 a6b6 a6a5 a6b7 b1a1 b1b2 b1a2 b3b4 b3b2 b3a2 b3c4 b5a5 b5b6 b5b4 b5c6 b5c4 c1b2 "
     "c2b2 c3c4 c3b2 c3b4 c5c6 c5d5 c5c4 c5b4 c5b6 d1e1 d2e3 d2e1 d3e3 d3c4 d4c4 d4d5 d4e5 d4e3 d6c6 d6d7 d6e6 d6d5 "
     "d6c7 d6e7 d6e5 e2e3 e2e1 e2f1 e4e5 e4e3 e4d5 f2f1 f2e1 f2e3 f3e3 f4e3 f4e5 f4g5 f5e5 f5f6 f5g5 f5e6 f5g6 f7e7 "
     "f7f8 f7g7 f7f6 f7e6 f7e8 f7g6 g1f1 g2f1 g3h3 g3h4 g4g5 g4h4 g4h3 g8f8 g8h8 g8g7 g8h7"},
    // 60 pieces, Capablanca random (330 s then).
    {"1QcQCccaA1/1cqqccAAAa/cQqcCc1CaQ/QccQqQCQC1/cCc1Aqc1q1/1QqqccQ1QC/C1A1C3aK/C1AqAk4 w - - 0 1", 550, "c2e3"},
    // 76 pieces, Gothic (21 s then).
    {"QCAcQqcQAq/QaAA1cAaaC/QKQCAck1q1/QCcqqCacQq/qcqcqcaaaQ/1qCCcAcaQA/CQqQacaQQC/qqCQCQcCQq w - - 0 1", 1550,
     "d7f8 d7e5 e6f8 f3e5 g7f8"},
    // Heavy pieces around d5 and e4, 8x8 and 10x8, each side to move.
    {"4k3/1q1r1q2/2b1n3/1rQpQr2/2NqBn2/1R1Q1R2/1Q3Q2/4K3 w - - 0 1", 1500, "c4d6"},
    {"4k3/1q1r1q2/2b1n3/1rQpQr2/2NqBn2/1R1Q1R2/1Q3Q2/4K3 b - - 0 1", 600, "f4d3"},
    {"5k4/1c1q1q1c2/2a1r1a3/1qCpQcQr2/2NqAqBn2/1R1C1Q1R2/1A3Q4/5K4 b - - 0 1", 2425, "d4f2"},
    {"5k4/1c1q1q1c2/2a1r1a3/1qCpQcQr2/2NqAqBn2/1R1C1Q1R2/1A3Q4/5K4 w - - 0 1", -575, "c5d7"},
    // Rows of queens of both colours.
    {"k7/pqqrrqqp/1QQ1Q1Q1/qQ1q1Q1q/1Q1q1Q1q/q1Q1Q1Q1/PQQRRQQP/7K w - - 0 1", 5400,
     "b2a3 b4d4 b4a3 b4a5 b5a5 b5d5 b6b7 b6a5 b6c7 b6d4 c3a3 c3d4 c6c7 c6b7 c6d5 d2d4 e3d4 e6d5 e6f7 f4h4 f4c7 f5d5 "
     "f5f7 f5h5 g3h4 g6g7 g6f7 g6h5"},
};

// Boards on which that search did not finish within minutes (64 pieces,
// Capablanca: more than 400 s).
const char* const Unrecorded[] = {
    "QA1AC1qcaq/c1QKACqaaq/cAA1QAqcQa/1A1CQCQqAc/1c1Q1qcqCc/1kcQAaA1QA/q1Caaacqqq/1q2A1CAQA w - - 0 1",
};

struct TTied {
  std::int32_t Best = ScoreMin;
  std::set<std::string> Tied;
  std::vector<TMove> TiedMoves;
};

// The tied moves as the choice's search finds them among the legal moves.
TTied ScoreTogether(const TPosition& pos) {
  const TMoveList legal = LegalList(pos);
  TTied tied;
  tied.TiedMoves = TiedMoves(pos, legal.View(), tied.Best);
  for (TMove move : tied.TiedMoves) tied.Tied.insert(MoveToStr(move));
  return tied;
}

std::set<std::string> Words(const char* text) {
  std::istringstream in(text);
  std::set<std::string> words;
  for (std::string word; in >> word;) words.insert(word);
  return words;
}

// The same board with the colours exchanged: ranks reversed, letters swapped,
// the other side to move. Castling and en passant are left out.
std::string ColourMirror(const std::string& fen) {
  std::istringstream in(fen);
  std::string placement, side;
  in >> placement >> side;
  std::vector<std::string> ranks;
  std::istringstream rows(placement);
  for (std::string rank; std::getline(rows, rank, '/');) ranks.insert(ranks.begin(), rank);
  std::string mirrored;
  for (const std::string& rank : ranks) {
    if (!mirrored.empty()) mirrored += '/';
    for (char c : rank)
      mirrored += IsWhitePiece(c)   ? static_cast<char>(c - 'A' + 'a')
                  : IsBlackPiece(c) ? static_cast<char>(c - 'a' + 'A')
                                    : c;
  }
  return mirrored + (side == "w" ? " b" : " w") + " - - 0 1";
}

std::string MirrorMove(const std::string& move) {
  std::string m = move;
  m[1] = static_cast<char>('1' + '8' - m[1]);
  m[3] = static_cast<char>('1' + '8' - m[3]);
  return m;
}

TEST(CrowdedChoice, KeepTheRecordedBestMovesAndScore) {
  for (const TCrowdedBoard& board : Recorded) {
    const TTied choice = ScoreTogether(Fen(board.Fen));
    EXPECT_EQ(choice.Best, board.Best) << board.Fen;
    EXPECT_EQ(choice.Tied, Words(board.Tied)) << board.Fen;
  }
}

// Where no record exists, the tied moves must still carry their exact score,
// as the search of one move alone gives it.
TEST(CrowdedChoice, TiedMovesScoreAsWhenSearchedAlone) {
  for (const char* fen : Unrecorded) {
    const TPosition pos = Fen(fen);
    const TTied choice = ScoreTogether(pos);
    ASSERT_FALSE(choice.TiedMoves.empty()) << fen;
    for (TMove move : choice.TiedMoves)
      EXPECT_EQ(TacticalScore(pos, move), choice.Best) << fen << " " << MoveToStr(move);
  }
}

// Exchanging the colours must change nothing but the names of the moves.
TEST(CrowdedChoice, ColourMirrorChoosesTheMirroredMoves) {
  for (const TCrowdedBoard& board : Recorded) {
    const TTied choice = ScoreTogether(Fen(ColourMirror(board.Fen)));
    std::set<std::string> expected;
    for (const std::string& move : Words(board.Tied)) expected.insert(MirrorMove(move));
    EXPECT_EQ(choice.Best, board.Best) << ColourMirror(board.Fen);
    EXPECT_EQ(choice.Tied, expected) << ColourMirror(board.Fen);
  }
}

}  // namespace
