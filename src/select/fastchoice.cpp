#include "select/fastchoice.h"

#include <algorithm>
#include <array>

#include "select/rootsearch.h"

namespace {

// The moves tied so far for the best tactical score (Score) with their
// tie-break scores, and the best of those.
struct TTies {
  std::int32_t Score = ScoreMin;
  std::int32_t BestBreak = ScoreMin;
  int Count = 0;
  std::array<int, MaxMoves> Index;
  std::array<std::int32_t, MaxMoves> Break;

  void Restart(std::int32_t score) {
    Score = score;
    BestBreak = ScoreMin;
    Count = 0;
  }
  void Add(int index, std::int32_t tieBreak) {
    Index[Count] = index;
    Break[Count++] = tieBreak;
    BestBreak = std::max(BestBreak, tieBreak);
  }
};

// A move that may tie the best score, with the reply that showed it does
// not beat it (worth that score): proved in the second pass.
struct TMaybe {
  int Index;
  TMove Witness;
  std::int32_t Break;
};

class TFastChoice {
 public:
  TFastChoice(const TPosition& pos, std::span<const TMove> moves, TTieBreak& tieBreak, const TSearchLimits& limits,
              TChoiceTrace* trace)
      : Moves(moves), TieBreak(tieBreak), Search(pos, moves, limits), Trace(trace) {
    if (Trace == nullptr) return;
    Trace->RootCount = static_cast<int>(moves.size());
    for (int i = 0; i < Trace->RootCount; ++i) Trace->Root[i] = {moves[i], ScoreMin, TScoreBound::Unsearched};
  }

  // Both passes; false when the limits cut them.
  bool Run(TChoice& choice);
  // Writes the tied moves with the best tie-break score in the order of moves.
  void Write(TMoveList& tied, TChoice& choice) const;

 private:
  // First pass: the best score, the moves that set it, and the moves that
  // may tie it; false when the limits cut the search.
  bool Sort(int index);
  // Second pass: a move that may tie, proved from its witness (left out).
  bool Prove(const TMaybe& maybe);
  void Note(int index, std::int32_t score, TScoreBound bound) {
    if (Trace != nullptr) Trace->Root[index] = {Moves[index], score, bound};
  }

  std::span<const TMove> Moves;
  TTieBreak& TieBreak;
  TRootSearch Search;
  TChoiceTrace* Trace;
  TReplyPicker Picker;
  TTies Ties;
  std::array<TMaybe, MaxMoves> Maybe;
  int MaybeCount = 0;
};

bool TFastChoice::Sort(int index) {
  const TMove move = Moves[index];
  const std::int32_t best = Ties.Score;
  if (Ties.Count == 0 || best == ScoreMin || best == ScoreMax) {
    // Exact whenever it reaches best, which is all these bounds allow.
    const std::int32_t score = Search.Score(move, best, Picker);
    if (Search.Context.Stopped) return false;
    // Below best = ScoreMax the search stops at the floor, ScoreMax - 1.
    const bool exact = Ties.Count == 0 || best == ScoreMin || score >= best;
    if (exact) Note(index, score, TScoreBound::Exact);
    else Note(index, ScoreMax - 1, TScoreBound::AtMost);
    if (Ties.Count > 0 && score < best) return true;
    if (Ties.Count == 0 || score > best) {
      Ties.Restart(score);
      MaybeCount = 0;
    }
    Ties.Add(index, TieBreak.Score(move));
    return true;
  }
  // Does it beat best? Usually the first reply tried shows that it does
  // not; a value of best itself is exact there, so below best means lower.
  const std::int32_t bound = Search.Score(move, best + 1, best - 1, Picker);
  if (Search.Context.Stopped) return false;
  // Exact above best; at most best when it reached best; below, only at
  // most the floor is known.
  if (bound > best) Note(index, bound, TScoreBound::Exact);
  else Note(index, bound == best ? best : best - 1, TScoreBound::AtMost);
  if (bound > best) {
    Ties.Restart(bound);
    Ties.Add(index, TieBreak.Score(move));
    MaybeCount = 0;
  } else if (bound == best) {
    Maybe[MaybeCount++] = {index, Picker.Killer, 0};
  }
  return true;
}

bool TFastChoice::Prove(const TMaybe& maybe) {
  if (maybe.Break < Ties.BestBreak) return true;
  // The proof's own picker: the witness goes first and the search's killer stays.
  TReplyPicker picker;
  picker.Killer = maybe.Witness;
  const std::int32_t best = Ties.Score;
  const TRootWindow window{.Alpha = best, .Floor = best - 1, .Cap = best, .Known = maybe.Witness};
  const std::int32_t score = Search.Capped(Moves[maybe.Index], window, picker);
  if (Search.Context.Stopped) return false;
  // Below best the search stops at the floor, best - 1.
  Note(maybe.Index, score == best ? best : best - 1, score == best ? TScoreBound::Exact : TScoreBound::AtMost);
  if (score == best) Ties.Add(maybe.Index, maybe.Break);
  return true;
}

bool TFastChoice::Run(TChoice& choice) {
  const int count = static_cast<int>(Moves.size());
  TSearchContext& context = Search.Context;
  bool complete = true;
  int i = 0;
  for (; i < count && complete; ++i) {
    complete = !CheckLimits(context) && Sort(Search.Order[i]);
    choice.Decided += complete;
  }
  if (!complete && Trace != nullptr) Trace->CutAt = Moves[Search.Order[i - 1]];
  if (complete) {
    for (int m = 0; m < MaybeCount; ++m) Maybe[m].Break = TieBreak.Score(Moves[Maybe[m].Index]);
    std::sort(Maybe.begin(), Maybe.begin() + MaybeCount, [](const TMaybe& x, const TMaybe& y) {
      return x.Break > y.Break || (x.Break == y.Break && x.Index < y.Index);
    });
    for (int m = 0; m < MaybeCount && complete; ++m) {
      complete = !CheckLimits(context) && Prove(Maybe[m]);
      if (!complete && Trace != nullptr) Trace->CutAt = Moves[Maybe[m].Index];
    }
  }
  choice.Nodes = context.Nodes;
  return complete;
}

void TFastChoice::Write(TMoveList& tied, TChoice& choice) const {
  std::array<bool, MaxMoves> chosen{};
  for (int i = 0; i < Ties.Count; ++i)
    if (Ties.Break[i] == Ties.BestBreak) chosen[Ties.Index[i]] = true;
  tied.Clear();
  choice.Score = Ties.Score;
  for (size_t i = 0; i < Moves.size(); ++i)
    if (chosen[i]) tied.Add(Moves[i]);
}

}  // namespace

bool FastChoice(const TPosition& pos, std::span<const TMove> moves, TTieBreak& tieBreak, const TSearchLimits& limits,
                TMoveList& tied, TChoice& choice, TChoiceTrace* trace) {
  TFastChoice search(pos, moves, tieBreak, limits, trace);
  const bool complete = search.Run(choice);
  search.Write(tied, choice);
  if (trace != nullptr) {
    trace->Cut = !complete;
    trace->Decided = choice.Decided;
    trace->Nodes = choice.Nodes;
  }
  return complete;
}

bool ExactRootScores(const TPosition& pos, std::span<const TMove> moves, const TSearchLimits& limits,
                     std::int32_t* scores, TChoiceTrace* trace) {
  const int count = static_cast<int>(moves.size());
  TRootSearch search(pos, moves, limits);
  TSearchContext& context = search.Context;
  TReplyPicker picker;
  std::fill(scores, scores + count, ScoreMin);
  if (trace != nullptr) {
    trace->RootCount = count;
    for (int i = 0; i < count; ++i) trace->Root[i] = {moves[i], ScoreMin, TScoreBound::Unsearched};
  }
  int decided = 0;
  bool complete = true;
  for (; decided < count; ++decided) {
    const int index = search.Order[decided];
    // Against ScoreMin no reply is cut short: the score is exact.
    const std::int32_t score = CheckLimits(context) ? 0 : search.Score(moves[index], ScoreMin, picker);
    complete = !context.Stopped;
    if (!complete) {
      if (trace != nullptr) trace->CutAt = moves[index];
      break;
    }
    scores[index] = score;
    if (trace != nullptr) trace->Root[index] = {moves[index], score, TScoreBound::Exact};
  }
  if (trace != nullptr) {
    trace->Cut = !complete;
    trace->Decided = decided;
    trace->Nodes = context.Nodes;
  }
  return complete;
}
