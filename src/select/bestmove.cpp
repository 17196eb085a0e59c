#include "select/bestmove.h"

#include <array>
#include <utility>

#include "chess/fen.h"
#include "chess/movegen.h"
#include "log/format.h"
#include "log/log.h"
#include "select/positional.h"
#include "select/random.h"

void SortByScore(TMove* moves, std::int32_t* scores, int count) {
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (int i = 0; i + 1 < count; ++i) {
      if (scores[i + 1] > scores[i]) {
        std::swap(scores[i], scores[i + 1]);
        std::swap(moves[i], moves[i + 1]);
        exchanged = true;
      }
    }
  }
}

int CountBest(const std::int32_t* scores, int count) {
  int n = 1;
  while (n < count && scores[n] == scores[0]) ++n;
  return n;
}

std::string ScoreListText(const TMove* moves, const std::int32_t* scores, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += Format("%s %d ", MoveToStr(moves[i]).c_str(), scores[i]);
  return text;
}

std::string BestMove(const TPosition& pos) { return BestMove(pos, GetSearchMode()); }

std::string BestMove(const TPosition& pos, TSearchMode mode) {
  if (LogEnabled()) LogAppend(BoardText(pos), true);
  std::array<TMove, MaxMoves> moves;
  std::array<std::int32_t, MaxMoves> scores;
  int count = 0;
  GenMoves(moves, count, pos, goCastling);
  if (count == 0) return "0000";

  TacticalScores(pos, moves.data(), scores.data(), count, mode);
  SortByScore(moves.data(), scores.data(), count);
  if (LogEnabled()) LogAppend(ScoreListText(moves.data(), scores.data(), count), true);
  count = CountBest(scores.data(), count);

  for (int i = 0; i < count; ++i) scores[i] = PositionalScore(pos, moves[i]);
  SortByScore(moves.data(), scores.data(), count);
  if (LogEnabled()) LogAppend(ScoreListText(moves.data(), scores.data(), count), true);
  count = CountBest(scores.data(), count);

  return MoveToStr(moves[Random(count)]);
}
