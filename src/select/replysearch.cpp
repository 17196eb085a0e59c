#include "select/replysearch.h"

#include <algorithm>
#include <array>

#include "chess/attackafter.h"
#include "chess/captures.h"
#include "chess/material.h"
#include "chess/movegen.h"
#include "chess/movetype.h"
#include "select/exchange.h"
#include "select/movepicker.h"
#include "select/score.h"

namespace {

// Material gain, for the mover, of a move onto an empty cell (a pawn push,
// promotion or en passant; 0 for any other).
inline std::int32_t QuietGain(const TPosition& pos, TMove move) {
  std::int32_t gain = PromotionGain(MoveKind(move));
  if (IsEnPassantCapture(pos, move)) gain += KindValue[Kind::Pawn];
  return gain;
}

// One reply's follow-ups. Best is the value so far; each step returns false
// once the value is settled (at least Beta, or the search was cut).
class TReplySearch {
 public:
  TReplySearch(TSearchNode& node, const TReplyWindow& window, TSearchContext& context)
      : Node(node),
        Window(window),
        Context(context),
        Black(node.Pos.BlackToMove),
        InCheck(window.Check == TCheckState::InCheck),
        Material(MoverMaterial(node)),
        Best(window.HasQuietMove ? Material : ScoreMin) {}

  std::int32_t Run();

 private:
  bool TryCapture(TMove move);
  bool TryNonCapture(TMove move);
  // The settled value after a step returned false.
  std::int32_t Settled() const { return Context.Stopped ? 0 : Best; }

  TSearchNode& Node;
  const TReplyWindow& Window;
  TSearchContext& Context;
  const bool Black;
  const bool InCheck;
  const std::int32_t Material;
  std::int32_t Best;
  bool Found = false;  // in check: a legal follow-up was seen
};

bool TReplySearch::TryCapture(TMove move) {
  const TPosition& pos = Node.Pos;
  const Cell to = MoveTo(move);
  const std::int32_t bound = Material + MaterialValue(pos.Board[to]) + PromotionGain(MoveKind(move));
  const std::int32_t floor = std::max(Best, Window.Lo);
  if (bound <= floor && (Found || !InCheck)) return true;
  TTakeBack takeBack;
  PlayWithTakeBack(Node, move, takeBack);
  if (InCheck) {
    if (NodeKingAttacked(Node, Black)) {
      TakeBack(Node, takeBack);
      return true;
    }
    Found = true;
    if (bound <= floor) {
      TakeBack(Node, takeBack);
      return true;
    }
  }
  if (Window.Beta <= -WindowBound) {
    // Beta is ScoreMin + 1: any exchange, a material count, reaches it.
    TakeBack(Node, takeBack);
    Best = Window.Beta;
    return false;
  }
  // The opponent was not in check before this follow-up (the caller ruled
  // out replies that leave its king capturable); the follow-up itself was
  // tested only when the mover was in check.
  const std::int32_t low = std::max(floor, -WindowBound);
  const std::int32_t high = std::min(Window.Beta, WindowBound);
  const TLastCapture followUp{.Move = &takeBack, .SafeBefore = true, .Tested = InCheck};
  const std::int32_t v = -ExchangeValue(Node, to, -high, -low, followUp, Context);
  TakeBack(Node, takeBack);
  if (Context.Stopped) return false;
  if (v > Best) Best = v;
  if (Best >= Window.Beta && Window.Threat != nullptr) *Window.Threat = to;
  return Best < Window.Beta;
}

bool TReplySearch::TryNonCapture(TMove move) {
  const std::int32_t v = Material + QuietGain(Node.Pos, move);
  if (InCheck) {
    if (Found && v <= std::max(Best, Window.Lo)) return true;
    TTakeBack takeBack;
    PlayWithTakeBack(Node, move, takeBack);
    const bool illegal = NodeKingAttacked(Node, Black);
    TakeBack(Node, takeBack);
    if (illegal) return true;
    Found = true;
  }
  if (v > Best) Best = v;
  return Best < Window.Beta;
}

std::int32_t TReplySearch::Run() {
  if (SearchCut(Context)) return 0;
  if (Window.HasQuietMove && Material >= Window.Beta) return Material;
  const TPosition& pos = Node.Pos;
  std::array<TMove, MaxMoves> generated;
  const TMove* moves = generated.data();
  int count = 0;
  Cell probed = -1;
  if (InCheck) {
    // Every follow-up needs its legality test; those that cannot end the
    // check are dropped without one.
    GenMoves(generated, count, pos, 0);
    if (Node.SimpleKings) count = KeepCheckEvasions(Node, Black, generated.data(), count);
  } else if (Window.Known != nullptr) {
    // The material moves are at hand, the recaptures among them.
    moves = Window.Known->data();
    count = static_cast<int>(Window.Known->size());
  } else {
    // Taking the piece that has just moved often settles the value before
    // the other moves are generated.
    TCapture recaptures[MaxCapturesTo];
    const int recaptureCount = CapturesTo(pos, Window.ReplyTo, recaptures);
    for (int i = 0; i < recaptureCount; ++i)
      if (!TryCapture(recaptures[i].Move)) return Settled();
    probed = Window.ReplyTo;
    // Quiet piece moves all keep the material as it is; only the moves
    // that change it need to be looked at one by one.
    count = MaterialMoves(pos, generated.data());
  }
  std::array<TScoredMove, MaxMoves> captures;
  int captureCount = 0;
  for (int i = 0; i < count; ++i) {
    const TMove move = moves[i];
    const Cell to = MoveTo(move);
    if (pos.Board[to] != EmptyCell) {
      if (to != probed) captures[captureCount++] = {move, CaptureKey(pos, move)};
    } else if (!TryNonCapture(move)) {
      return Best;
    }
  }
  SortByKey({captures.data(), static_cast<std::size_t>(captureCount)});
  for (int i = 0; i < captureCount; ++i)
    if (!TryCapture(captures[i].Move)) return Settled();
  if (InCheck && !Found) return ScoreMin + 1;
  return Best;
}

}  // namespace

std::int32_t ReplyValue(TSearchNode& node, const TReplyWindow& window, TSearchContext& context) {
  return TReplySearch(node, window, context).Run();
}

int KeepCheckEvasions(const TSearchNode& node, bool black, TMove* moves, int count) {
  const TCheck check = FindCheck(node.Pos, node.King[black ? 1 : 0], black);
  int kept = 0;
  for (int i = 0; i < count; ++i)
    if (MayEndCheck(node.Pos, check, moves[i])) moves[kept++] = moves[i];
  return kept;
}
