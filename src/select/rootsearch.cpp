#include "select/rootsearch.h"

#include "chess/attackafter.h"
#include "chess/captures.h"
#include "chess/makemove.h"
#include "chess/material.h"
#include "chess/movegen.h"
#include "chess/movetype.h"
#include "select/exchange.h"
#include "select/replysearch.h"

namespace {

// A move onto an empty cell that is neither a promotion nor en passant: it
// changes no material. Replies are never castling.
inline bool IsPlainMove(const TPosition& pos, TMove move) {
  const Cell from = MoveFrom(move);
  const Cell to = MoveTo(move);
  if (pos.Board[to] != EmptyCell || MoveKind(move) != Kind::None) return false;
  return !IsPawn(pos.Board[from]) || FileOf(from) == FileOf(to);
}

}  // namespace

// One root move under one window: the replies, killer first, each lowering
// Result to its value when that is lower.
class TRootMoveSearch {
 public:
  TRootMoveSearch(TRootSearch& search, TMove move, const TRootWindow& window, TReplyPicker& picker)
      : Search(search),
        Root(search.Root),
        Move(move),
        Window(window),
        Picker(picker),
        Context(search.Context),
        MoverBlack(Root.Node.Pos.BlackToMove),
        After(Root.Node) {}

  std::int32_t Run();

 private:
  // Plays one reply and lowers Result to its value when that is lower;
  // fromBase: the mover's material moves may follow from the root's base.
  void Visit(TMove reply, bool fromBase);
  // Whether a king of colour black is attacked after the root move: only the
  // lines the move opened and the piece it brought can attack it, unless it
  // was attacked before, a king moved or castled.
  bool KingAttackedAfterMove(bool black) const;
  // The mover's material moves after the root move and reply (played on
  // After) from the base for reply, into moves; -1 when they do not follow
  // from it: the moves must differ only by the root move's two cells.
  int MaterialMovesFromBase(TMove reply, TMove* moves) const;
  // The base for reply, worked out once per reply; null when it cannot serve.
  const TReplyBase* BaseFor(TMove reply) const;

  TRootSearch& Search;
  const TRootSearch::TRootNode& Root;
  const TMove Move;
  const TRootWindow& Window;
  TReplyPicker& Picker;
  TSearchContext& Context;
  const bool MoverBlack;
  TSearchNode After;
  bool OpponentInCheck = false;
  std::int32_t Result = 0;
};

const TReplyBase* TRootMoveSearch::BaseFor(TMove reply) const {
  TReplyBase& base = Search.Base;
  if (base.Reply != reply) {
    base.Reply = reply;
    TPosition pos = Root.Node.Pos;
    pos.BlackToMove = !pos.BlackToMove;
    base.Usable = IsGeneratedMove(pos, reply) && !IsEnPassantCapture(pos, reply);
    if (base.Usable) {
      MakeMove(pos, reply);
      base.Count = MaterialMoves(pos, base.Moves.data());
    }
  }
  return base.Usable ? &base : nullptr;
}

int TRootMoveSearch::MaterialMovesFromBase(TMove reply, TMove* moves) const {
  const TPosition& pos = Root.Node.Pos;
  const Cell from = MoveFrom(Move);
  const Cell to = MoveTo(Move);
  const Cell replyFrom = MoveFrom(reply);
  const Cell replyTo = MoveTo(reply);
  if (replyFrom == from || replyFrom == to || replyTo == from || replyTo == to) return -1;
  if (IsCastlingMove(pos, Move) || IsEnPassantCapture(pos, Move)) return -1;
  const TReplyBase* base = BaseFor(reply);
  if (base == nullptr) return -1;
  return MaterialMovesAfterMove(After.Pos, from, to, base->Moves.data(), base->Count, moves);
}

bool TRootMoveSearch::KingAttackedAfterMove(bool black) const {
  const TPosition& pos = Root.Node.Pos;
  if (Root.KingAttacked[black ? 1 : 0] || IsCastlingMove(pos, Move)) return NodeKingAttacked(After, black);
  const Cell from = MoveFrom(Move);
  const Cell to = MoveTo(Move);
  const Cell enPassantCell = IsEnPassantCapture(pos, Move) ? CellOf(FileOf(to), RankOf(from)) : -1;
  return KingAttackedAfterCells(After, from, to, enPassantCell, Root.Node.King, black);
}

void TRootMoveSearch::Visit(TMove reply, bool fromBase) {
  TTakeBack takeBack;
  PlayWithTakeBack(After, reply, takeBack);
  // The mover's king is safe before the reply; only the reply can attack it.
  const bool inCheck = KingAttackedAfter(After, takeBack, MoverBlack);
  // Out of check with a quiet move, the mover keeps at least the material;
  // a reply that leaves it at least the minimum cannot lower it, legal or not.
  const bool quiet = !inCheck && HasQuietMove(After.Pos);
  const bool mayLower = !quiet || MoverMaterial(After) < Result;
  // A follow-up would capture a king of the opponent: worth ScoreMax,
  // which never lowers the minimum.
  const bool opponentCapturable =
      OpponentInCheck ? NodeKingAttacked(After, !MoverBlack) : KingAttackedAfter(After, takeBack, !MoverBlack);
  if (mayLower && !opponentCapturable) {
    std::array<TMove, MaxMoves> known;
    const int knownCount = fromBase && !inCheck ? MaterialMovesFromBase(reply, known.data()) : -1;
    const std::span<const TMove> knownMoves(known.data(), knownCount >= 0 ? knownCount : 0);
    const TReplyWindow window{
        .ReplyTo = takeBack.To,
        .Check = inCheck ? TCheckState::InCheck : TCheckState::Free,
        .HasQuietMove = quiet,
        .Lo = Window.Floor,
        .Beta = Result,
        .Known = knownCount >= 0 ? &knownMoves : nullptr,
        .Threat = fromBase ? &Picker.Threatened : nullptr,
    };
    const std::int32_t v = ReplyValue(After, window, Context);
    if (v < Result) Result = v;
  }
  TakeBack(After, takeBack);
}

std::int32_t TRootMoveSearch::Run() {
  PlayOnNode(After, Move);
  // A reply would capture a king of the mover.
  if (KingAttackedAfterMove(MoverBlack)) return ScoreMin;
  OpponentInCheck = KingAttackedAfterMove(!MoverBlack);
  Result = Window.Cap;
  Picker.Threatened = -1;
  // The reply that refuted the last root move often refutes this one too:
  // when it is a move here, it goes first, before the replies are generated.
  TMove tried = Window.Known;
  const TMove killer = Picker.Killer;
  if (Window.Known == 0 && killer != 0 && IsGeneratedMove(After.Pos, killer)) {
    if (SearchCut(Context)) return 0;
    Visit(killer, true);
    if (Context.Stopped) return 0;
    if (Result == ScoreMin || Result < Window.Alpha) return Result;
    tried = killer;
  }
  TMoveList generated;
  GenMoves(generated, After.Pos, 0);
  // Replies that leave the check in place are worth ScoreMax: never the minimum.
  if (OpponentInCheck && After.SimpleKings)
    generated.Count = KeepCheckEvasions(After, !MoverBlack, generated.begin(), generated.Count);
  const int count = generated.Count;
  std::array<TScoredMove, MaxMoves> replies;
  const int keyed = Picker.Order(After.Pos, generated.View(), replies.data());
  // What the mover keeps after a reply that captures nothing, and whether a
  // quiet move stays open to it after any such reply (worked out when needed).
  const std::int32_t kept = -MoverMaterial(After);
  int quietAfterAny = -1;
  for (int i = 0; i < count; ++i) {
    const TMove reply = replies[i].Move;
    if (reply == tried) continue;
    // Every reply counts as a node, searched further or not, so that the
    // count follows the work the grace and the polls measure.
    if (SearchCut(Context)) return 0;
    // A reply onto an empty cell that does not check the mover leaves it its
    // material and a quiet move: worth at least kept, so it cannot lower a
    // result of at most kept. Such a reply is not played at all.
    if (i >= keyed && kept >= Result) {
      if (quietAfterAny < 0) quietAfterAny = HasQuietMovesToTwoCells(After.Pos, MoverBlack) ? 1 : 0;
      if (quietAfterAny == 1 && IsPlainMove(After.Pos, reply) &&
          !PlainMoveAttacksKing(After, MoveFrom(reply), MoveTo(reply), MoverBlack))
        continue;
    }
    Visit(reply, false);
    if (Context.Stopped) return 0;
    // Nothing lies below ScoreMin.
    if (Result == ScoreMin) break;
    if (Result < Window.Alpha) {
      Picker.Killer = reply;
      return Result;
    }
  }
  if (Result == ScoreMax && !OpponentInCheck) Result = 0;
  return Result;
}

TRootSearch::TRootSearch(const TPosition& pos, std::span<const TMove> moves, const TSearchLimits& limits)
    : Root{MakeSearchNode(pos), {}} {
  Root.KingAttacked = {NodeKingAttacked(Root.Node, false), NodeKingAttacked(Root.Node, true)};
  Context.Limits = limits;
  Context.Cache = Lease.Cache();
  OrderRootMoves(pos, moves, Order.data());
}

std::int32_t TRootSearch::Capped(TMove move, const TRootWindow& window, TReplyPicker& picker) {
  return TRootMoveSearch(*this, move, window, picker).Run();
}

std::int32_t TRootSearch::Score(TMove move, std::int32_t alpha, std::int32_t floor, TReplyPicker& picker) {
  if (alpha == ScoreMin || alpha == ScoreMax) return Capped(move, {.Alpha = alpha, .Floor = floor}, picker);
  const std::int32_t bounded = Capped(move, {.Alpha = alpha, .Floor = floor, .Cap = alpha + 1}, picker);
  if (bounded <= alpha || Context.Stopped) return bounded;
  return Capped(move, {.Alpha = alpha, .Floor = floor}, picker);
}

std::int32_t TRootSearch::Score(TMove move, std::int32_t alpha, TReplyPicker& picker) {
  return Score(move, alpha, alpha == ScoreMin ? ScoreMin : alpha - 1, picker);
}

std::int32_t TacticalScore(const TPosition& pos, TMove move) {
  TRootSearch search(pos, {&move, 1}, TSearchLimits{});
  TReplyPicker picker;
  return search.Score(move, ScoreMin, picker);
}

std::int32_t ExchangeScore(const TPosition& pos, Cell cell) {
  TSearchNode node = MakeSearchNode(pos);
  const TExchangeCacheLease lease;
  TSearchContext context;
  context.Cache = lease.Cache();
  return ExchangeValue(node, cell, -WindowBound, WindowBound, TLastCapture{}, context);
}
