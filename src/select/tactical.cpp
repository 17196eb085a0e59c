#include "select/tactical.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "chess/attack.h"
#include "chess/attackafter.h"
#include "chess/captures.h"
#include "chess/makemove.h"
#include "chess/material.h"
#include "chess/movegen.h"
#include "chess/movetype.h"
#include "chess/searchnode.h"
#include "select/exchange.h"
#include "select/literal.h"
#include "select/searchcontext.h"

namespace {

std::atomic<TSearchMode> Mode{TSearchMode::Fast};

// Material gain, for the mover, of a move onto an empty cell (a pawn push,
// promotion or en passant; 0 for any other).
inline std::int32_t QuietGain(const TPosition& pos, TMove move) {
  std::int32_t gain = PromotionGain(MoveKind(move));
  if (IsEnPassantCapture(pos, move)) gain += KindValue[Kind::Pawn];
  return gain;
}

void SortByKey(TScoredMove* moves, int count) {
  std::sort(moves, moves + count, [](const TScoredMove& x, const TScoredMove& y) { return x.Key > y.Key; });
}

// The mover's material moves in the root position once the other side has
// played Reply there: the reply that refuted the last root move is tried
// first after each root move, and the material moves after both follow from
// these at a fraction of the cost of generating them.
struct TReplyBase {
  TMove Reply = 0;
  bool Usable = false;  // Reply is a move of the other side at the root, not en passant
  int Count = 0;
  std::array<TMove, MaxMoves> Moves;
};

// The root position as the search plays its moves, whether each side's king
// is attacked there (rarely: a move then takes the full test), and the
// material moves after the killer reply when the search keeps them.
struct TRootNode {
  TSearchNode Node;
  std::array<bool, 2> KingAttacked;  // white, black
  TReplyBase* Base = nullptr;
};

TRootNode MakeRootNode(const TPosition& pos, TReplyBase* base = nullptr) {
  TRootNode root{MakeSearchNode(pos), {}, base};
  root.KingAttacked = {NodeKingAttacked(root.Node, false), NodeKingAttacked(root.Node, true)};
  return root;
}

// The base for reply, worked out once per reply; null when it cannot serve.
const TReplyBase* BaseFor(const TRootNode& root, TMove reply) {
  TReplyBase* base = root.Base;
  if (base == nullptr) return nullptr;
  if (base->Reply != reply) {
    base->Reply = reply;
    TPosition pos = root.Node.Pos;
    pos.BlackToMove = !pos.BlackToMove;
    base->Usable = IsGeneratedMove(pos, reply) && !IsEnPassantCapture(pos, reply);
    if (base->Usable) {
      MakeMove(pos, reply);
      base->Count = MaterialMoves(pos, base->Moves.data());
    }
  }
  return base->Usable ? base : nullptr;
}

// The mover's material moves after root move move and reply (played on
// node) from the base for reply, into moves; -1 when they do not follow from
// it: the moves must differ only by the root move's two cells.
int MaterialMovesFromBase(const TRootNode& root, const TSearchNode& node, TMove move, TMove reply, TMove* moves) {
  const TPosition& pos = root.Node.Pos;
  const Cell from = MoveFrom(move);
  const Cell to = MoveTo(move);
  const Cell replyFrom = MoveFrom(reply);
  const Cell replyTo = MoveTo(reply);
  if (replyFrom == from || replyFrom == to || replyTo == from || replyTo == to) return -1;
  if (IsCastlingMove(pos, move) || IsEnPassantCapture(pos, move)) return -1;
  const TReplyBase* base = BaseFor(root, reply);
  if (base == nullptr) return -1;
  return MaterialMovesAfterMove(node.Pos, from, to, base->Moves.data(), base->Count, moves);
}

// Whether a king of colour black is attacked once move has been played from
// the root to after: only the lines the move opened and the piece it brought
// can attack it, unless it was attacked before, a king moved or castled.
bool KingAttackedAfterMove(const TRootNode& root, const TSearchNode& after, TMove move, bool black) {
  const TPosition& pos = root.Node.Pos;
  if (root.KingAttacked[black ? 1 : 0] || IsCastlingMove(pos, move)) return NodeKingAttacked(after, black);
  const Cell from = MoveFrom(move);
  const Cell to = MoveTo(move);
  const Cell enPassantCell = IsEnPassantCapture(pos, move) ? CellOf(FileOf(to), RankOf(from)) : -1;
  return KingAttackedAfterCells(after, from, to, enPassantCell, root.Node.King, black);
}

// Drops from moves the moves of the side of colour black that surely leave
// its king in check; returns how many remain, in their order.
int KeepCheckEvasions(const TSearchNode& node, bool black, TMove* moves, int count) {
  const TCheck check = FindCheck(node.Pos, node.King[black ? 1 : 0], black);
  int kept = 0;
  for (int i = 0; i < count; ++i)
    if (MayEndCheck(node.Pos, check, moves[i])) moves[kept++] = moves[i];
  return kept;
}

// The value of one reply for the mover (node: after the reply, the mover to
// move; replyTo: the reply's to-cell; inCheck: whether the mover's king is
// attacked there; quiet: whether, out of check, the mover has a move that
// keeps the material) under the window [lo, beta): exact when lo < value <
// beta, at most lo when the value is at most lo, at least beta when it is at
// least beta. lo is ScoreMin when no lower bound is wanted. The caller has
// ruled out that the mover can capture a king here. node is restored before
// the call returns. known, when given, holds MaterialMoves of the node
// (knownCount of them), worked out by the caller. threat, when given, is set
// to the target of the capture that reached beta, if one did.
std::int32_t ReplyValue(TSearchNode& node, Cell replyTo, bool inCheck, bool quiet, std::int32_t lo, std::int32_t beta,
                        TSearchContext& context, const TMove* known = nullptr, int knownCount = 0,
                        Cell* threat = nullptr) {
  if (SearchCut(context)) return 0;
  const TPosition& pos = node.Pos;
  const bool black = pos.BlackToMove;
  const std::int32_t material = MoverMaterial(node);
  if (quiet && material >= beta) return material;

  std::int32_t best = quiet ? material : ScoreMin;
  bool found = false;
  // One capturing follow-up: false when the value is settled (at least beta,
  // or the search was cut) and best is to be returned.
  auto tryCapture = [&](TMove move) {
    const Cell to = MoveTo(move);
    const std::int32_t bound = material + MaterialValue(pos.Board[to]) + PromotionGain(MoveKind(move));
    const std::int32_t floor = std::max(best, lo);
    if (bound <= floor && (found || !inCheck)) return true;
    TTakeBack takeBack;
    PlayWithTakeBack(node, move, takeBack);
    if (inCheck) {
      if (NodeKingAttacked(node, black)) {
        TakeBack(node, takeBack);
        return true;
      }
      found = true;
      if (bound <= floor) {
        TakeBack(node, takeBack);
        return true;
      }
    }
    if (beta <= -WindowBound) {
      // beta is ScoreMin + 1: any exchange, a material count, reaches it.
      TakeBack(node, takeBack);
      best = beta;
      return false;
    }
    // The opponent was not in check before this follow-up (the caller ruled
    // out replies that leave its king capturable); the follow-up itself was
    // tested only when the mover was in check.
    const std::int32_t low = std::max(floor, -WindowBound);
    const std::int32_t high = std::min(beta, WindowBound);
    const TLastCapture followUp{.Move = &takeBack, .SafeBefore = true, .Tested = inCheck};
    const std::int32_t v = -ExchangeValue(node, to, -high, -low, followUp, context);
    TakeBack(node, takeBack);
    if (context.Stopped) return false;
    if (v > best) best = v;
    if (best >= beta && threat != nullptr) *threat = to;
    return best < beta;
  };

  std::array<TMove, MaxMoves> generated;
  const TMove* moves = generated.data();
  int count = 0;
  Cell probed = -1;
  if (inCheck) {
    // Every follow-up needs its legality test; those that cannot end the
    // check are dropped without one.
    GenMoves(generated, count, pos, 0);
    if (node.SimpleKings) count = KeepCheckEvasions(node, black, generated.data(), count);
  } else if (known != nullptr) {
    // The material moves are at hand, the recaptures among them.
    moves = known;
    count = knownCount;
  } else {
    // Taking the piece that has just moved often settles the value before
    // the other moves are generated.
    TCapture recaptures[MaxCapturesTo];
    const int recaptureCount = CapturesTo(pos, replyTo, recaptures);
    for (int i = 0; i < recaptureCount; ++i)
      if (!tryCapture(recaptures[i].Move)) return context.Stopped ? 0 : best;
    probed = replyTo;
    // Quiet piece moves all keep the material as it is; only the moves
    // that change it need to be looked at one by one.
    count = MaterialMoves(pos, generated.data());
  }
  std::array<TScoredMove, MaxMoves> captures;
  int captureCount = 0;
  for (int i = 0; i < count; ++i) {
    const TMove move = moves[i];
    const Cell to = MoveTo(move);
    const char target = pos.Board[to];
    if (target != EmptyCell) {
      if (to == probed) continue;
      // Biggest gain first, then the least valuable capturer.
      const int gain = MaterialValue(target) + PromotionGain(MoveKind(move));
      captures[captureCount++] = {move, gain * 16 - PieceKind(pos.Board[MoveFrom(move)])};
      continue;
    }
    const std::int32_t v = material + QuietGain(pos, move);
    if (inCheck) {
      if (found && v <= std::max(best, lo)) continue;
      TTakeBack takeBack;
      PlayWithTakeBack(node, move, takeBack);
      const bool illegal = NodeKingAttacked(node, black);
      TakeBack(node, takeBack);
      if (illegal) continue;
      found = true;
    }
    if (v > best) {
      best = v;
      if (best >= beta) return best;
    }
  }
  SortByKey(captures.data(), captureCount);
  for (int i = 0; i < captureCount; ++i)
    if (!tryCapture(captures[i].Move)) return context.Stopped ? 0 : best;
  if (inCheck && !found) return ScoreMin + 1;
  return best;
}

// Order key of a reply: the reply that refuted the previous root move first,
// then captures, most valuable victim first and then the least valuable
// capturer, then promotions, then the moves of the piece on threatened (the
// target of the mover's capture that beat the killer, -1 when none); 0 for
// the others.
inline int ReplyKey(const TPosition& pos, TMove move, TMove killer, Cell threatened) {
  if (move == killer) return 1 << 20;
  const char target = pos.Board[MoveTo(move)];
  if (target != EmptyCell) return 1000 + MaterialValue(target) * 16 - PieceKind(pos.Board[MoveFrom(move)]);
  if (MoveKind(move) != Kind::None) return 500 + MoveKind(move);
  return MoveFrom(move) == threatened ? 1 : 0;
}

// A move onto an empty cell that is neither a promotion nor en passant: it
// changes no material. Replies are never castling.
inline bool IsPlainMove(const TPosition& pos, TMove move) {
  const Cell from = MoveFrom(move);
  const Cell to = MoveTo(move);
  if (pos.Board[to] != EmptyCell || MoveKind(move) != Kind::None) return false;
  return !IsPawn(pos.Board[from]) || FileOf(from) == FileOf(to);
}

// Puts the replies with a key (ReplyKey) first, highest key first, and the
// others behind them in the order given; returns how many have a key. Most
// replies have none, so only a few are sorted.
int OrderReplies(const TPosition& pos, const TMove* moves, int count, TMove killer, Cell threatened, TScoredMove* out) {
  int keyed = 0;
  for (int i = 0; i < count; ++i)
    if (const int key = ReplyKey(pos, moves[i], killer, threatened); key != 0) out[keyed++] = {moves[i], key};
  SortByKey(out, keyed);
  int next = keyed;
  for (int i = 0; i < count; ++i)
    if (ReplyKey(pos, moves[i], killer, threatened) == 0) out[next++] = {moves[i], 0};
  return keyed;
}

// The least reply value of a root move, capped: min(cap, score) when the
// score is at least alpha; otherwise, as soon as one reply shows the score
// is below alpha, that reply's value when above floor (floor < alpha), or
// some value at most floor when the score is. killer is the reply that last
// refuted a root move: tried first, and replaced by the reply that refutes
// this one. known, when not 0, is a reply already searched whose value is
// cap: it is left out.
std::int32_t CappedTactical(const TRootNode& root, TMove move, std::int32_t alpha, std::int32_t floor, std::int32_t cap,
                            TMove& killer, TSearchContext& context, TMove known = 0) {
  const bool moverBlack = root.Node.Pos.BlackToMove;
  TSearchNode after = root.Node;
  PlayOnNode(after, move);
  // A reply would capture a king of the mover.
  if (KingAttackedAfterMove(root, after, move, moverBlack)) return ScoreMin;
  const bool opponentInCheck = KingAttackedAfterMove(root, after, move, !moverBlack);
  const std::int32_t lo = floor;
  std::int32_t result = cap;
  // The target of the mover's capture that beat the killer reply: moving
  // that piece away is the likeliest refutation.
  Cell threatened = -1;
  // Plays one reply and lowers result to its value when that is lower;
  // fromBase: the mover's material moves may follow from the root's base.
  auto visit = [&](TMove reply, bool fromBase) {
    TTakeBack takeBack;
    PlayWithTakeBack(after, reply, takeBack);
    // The mover's king is safe before the reply; only the reply can attack it.
    const bool inCheck = KingAttackedAfter(after, takeBack, moverBlack);
    // Out of check with a quiet move, the mover keeps at least the material;
    // a reply that leaves it at least the minimum cannot lower it, legal or not.
    const bool quiet = !inCheck && HasQuietMove(after.Pos);
    const bool mayLower = !quiet || MoverMaterial(after) < result;
    // A follow-up would capture a king of the opponent: worth ScoreMax,
    // which never lowers the minimum.
    if (mayLower &&
        !(opponentInCheck ? NodeKingAttacked(after, !moverBlack) : KingAttackedAfter(after, takeBack, !moverBlack))) {
      std::array<TMove, MaxMoves> known;
      const int knownCount = fromBase && !inCheck ? MaterialMovesFromBase(root, after, move, reply, known.data()) : -1;
      Cell* threat = fromBase ? &threatened : nullptr;
      const std::int32_t v =
          knownCount >= 0
              ? ReplyValue(after, takeBack.To, inCheck, quiet, lo, result, context, known.data(), knownCount, threat)
              : ReplyValue(after, takeBack.To, inCheck, quiet, lo, result, context, nullptr, 0, threat);
      if (v < result) result = v;
    }
    TakeBack(after, takeBack);
  };
  // The reply that refuted the last root move often refutes this one too:
  // when it is a move here, it goes first, before the replies are generated.
  TMove tried = known;
  if (known == 0 && killer != 0 && IsGeneratedMove(after.Pos, killer)) {
    if (SearchCut(context)) return 0;
    visit(killer, true);
    if (context.Stopped) return 0;
    if (result == ScoreMin || result < alpha) return result;
    tried = killer;
  }
  std::array<TMove, MaxMoves> generated;
  int count = 0;
  GenMoves(generated, count, after.Pos, 0);
  // Replies that leave the check in place are worth ScoreMax: never the minimum.
  if (opponentInCheck && after.SimpleKings) count = KeepCheckEvasions(after, !moverBlack, generated.data(), count);
  std::array<TScoredMove, MaxMoves> replies;
  const int keyed = OrderReplies(after.Pos, generated.data(), count, killer, threatened, replies.data());
  // What the mover keeps after a reply that captures nothing, and whether a
  // quiet move stays open to it after any such reply (worked out when needed).
  const std::int32_t kept = -MoverMaterial(after);
  int quietAfterAny = -1;
  for (int i = 0; i < count; ++i) {
    const TMove reply = replies[i].Move;
    if (reply == tried) continue;
    // Every reply counts as a node, searched further or not, so that the
    // count follows the work the grace and the polls measure.
    if (SearchCut(context)) return 0;
    // A reply onto an empty cell that does not check the mover leaves it its
    // material and a quiet move: worth at least kept, so it cannot lower a
    // result of at most kept. Such a reply is not played at all.
    if (i >= keyed && kept >= result) {
      if (quietAfterAny < 0) quietAfterAny = HasQuietMovesToTwoCells(after.Pos, moverBlack) ? 1 : 0;
      if (quietAfterAny == 1 && IsPlainMove(after.Pos, reply) &&
          !PlainMoveAttacksKing(after, MoveFrom(reply), MoveTo(reply), moverBlack))
        continue;
    }
    visit(reply, false);
    if (context.Stopped) return 0;
    // Nothing lies below ScoreMin.
    if (result == ScoreMin) break;
    if (result < alpha) {
      killer = reply;
      return result;
    }
  }
  if (result == ScoreMax && !opponentInCheck) result = 0;
  return result;
}

// The score of a root move when it is at least alpha (the best score so far);
// otherwise some score below alpha: above floor, one reply's exact value, so
// that the score is at most it; at most floor only when the score is (see
// CappedTactical). A move that only ties alpha is the usual case: proving
// "no reply lowers it below alpha, one reaches alpha" needs each reply
// searched only up to alpha + 1, not to its exact value. Only a move that
// beats alpha is searched again for its exact score.
std::int32_t FastTactical(const TRootNode& root, TMove move, std::int32_t alpha, std::int32_t floor, TMove& killer,
                          TSearchContext& context) {
  if (alpha == ScoreMin || alpha == ScoreMax)
    return CappedTactical(root, move, alpha, floor, ScoreMax, killer, context);
  const std::int32_t bounded = CappedTactical(root, move, alpha, floor, alpha + 1, killer, context);
  if (bounded <= alpha || context.Stopped) return bounded;
  return CappedTactical(root, move, alpha, floor, ScoreMax, killer, context);
}

// Scores are whole numbers: "at least alpha" is "above alpha - 1".
std::int32_t FastTactical(const TRootNode& root, TMove move, std::int32_t alpha, TMove& killer,
                          TSearchContext& context) {
  return FastTactical(root, move, alpha, alpha == ScoreMin ? ScoreMin : alpha - 1, killer, context);
}

// Order key of a root move, a cheap guess at its score: what it captures or
// promotes to, less the moving piece when the other side attacks its cell
// (attacked: the cells the other side attacks).
int RootKey(const TPosition& pos, TMove move, const TAttackedCells& attacked) {
  const Cell from = MoveFrom(move);
  const Cell to = MoveTo(move);
  const char mover = pos.Board[from];
  const char target = pos.Board[to];
  if (IsCastlingMove(pos, move)) return 0;
  int key = MaterialValue(target) + PromotionGain(MoveKind(move));
  if (attacked[to]) key -= MoveKind(move) != Kind::None ? KindValue[MoveKind(move)] : MaterialValue(mover);
  return key;
}

// RootKey of every root move.
void RootKeys(const TPosition& pos, const TMove* moves, int count, int* keys) {
  TAttackedCells attacked;
  MarkAttackedCells(pos, !pos.BlackToMove, attacked);
  for (int i = 0; i < count; ++i) keys[i] = RootKey(pos, moves[i], attacked);
}

// The root moves in search order: by their keys, highest first, then by
// breaks (when given: a second key of each move), highest first, then in the
// order given; returns their indices.
void RootOrder(const int* keys, int count, int* indices, const std::int32_t* breaks = nullptr) {
  struct TRootEntry {
    int Index;
    int Key;
    std::int32_t Break;
  };
  std::array<TRootEntry, MaxMoves> order;
  for (int i = 0; i < count; ++i) order[i] = {i, keys[i], breaks ? breaks[i] : 0};
  std::sort(order.begin(), order.begin() + count, [](const TRootEntry& x, const TRootEntry& y) {
    if (x.Key != y.Key) return x.Key > y.Key;
    if (x.Break != y.Break) return x.Break > y.Break;
    return x.Index < y.Index;
  });
  for (int i = 0; i < count; ++i) indices[i] = order[i].Index;
}

// What a search of the root moves sets up once: the exchange table it
// borrows, its context under the limits, the root moves' order (by RootKey)
// and the root node with the killer reply's base.
struct TRootSearch {
  TExchangeCacheLease Lease;
  TSearchContext Context;
  std::array<int, MaxMoves> Keys, Order;
  TReplyBase Base;
  TRootNode Root;

  TRootSearch(const TPosition& pos, const TMove* moves, int count, const TSearchLimits& limits)
      : Root(MakeRootNode(pos, &Base)) {
    Context.Limits = limits;
    Context.Cache = Lease.Cache();
    RootKeys(pos, moves, count, Keys.data());
    RootOrder(Keys.data(), count, Order.data());
  }
  TRootSearch(const TRootSearch&) = delete;
  TRootSearch& operator=(const TRootSearch&) = delete;
};

bool FastScores(const TPosition& pos, const TMove* moves, std::int32_t* scores, bool* complete, int count,
                const TSearchLimits& limits) {
  TRootSearch search(pos, moves, count, limits);
  TSearchContext& context = search.Context;
  const TRootNode& root = search.Root;
  const auto& order = search.Order;
  for (int i = 0; i < count; ++i) complete[i] = false;
  std::int32_t best = ScoreMin;
  TMove killer = 0;
  for (int i = 0; i < count; ++i) {
    if (CheckLimits(context)) return false;
    const int index = order[i];
    const std::int32_t score = FastTactical(root, moves[index], best, killer, context);
    if (context.Stopped) return false;
    scores[index] = score;
    complete[index] = true;
    best = std::max(best, score);
  }
  return true;
}

// The moves tied so far for the best tactical score (Score) with their
// tieBreak scores, and the best of those.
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

// Writes the tied moves with the best tieBreak score in the order of moves.
void WriteChoice(const TTies& ties, const TMove* moves, int count, TMove* out, TChoice& choice) {
  std::array<bool, MaxMoves> chosen{};
  for (int i = 0; i < ties.Count; ++i)
    if (ties.Break[i] == ties.BestBreak) chosen[ties.Index[i]] = true;
  choice.Count = 0;
  choice.Score = ties.Score;
  for (int i = 0; i < count; ++i)
    if (chosen[i]) out[choice.Count++] = moves[i];
}

TSearchContext UnlimitedContext(const TExchangeCacheLease& lease) {
  TSearchContext context;
  context.Cache = lease.Cache();
  return context;
}

}  // namespace

void SetSearchMode(TSearchMode mode) { Mode.store(mode, std::memory_order_relaxed); }
TSearchMode GetSearchMode() { return Mode.load(std::memory_order_relaxed); }

std::int32_t ExchangeScore(const TPosition& pos, Cell cell) { return ExchangeScore(pos, cell, GetSearchMode()); }

std::int32_t ExchangeScore(const TPosition& pos, Cell cell, TSearchMode mode) {
  if (mode == TSearchMode::Literal) return LiteralExchange(pos, cell);
  TSearchNode node = MakeSearchNode(pos);
  const TExchangeCacheLease lease;
  TSearchContext context = UnlimitedContext(lease);
  return ExchangeValue(node, cell, -WindowBound, WindowBound, TLastCapture{}, context);
}

std::int32_t TacticalScore(const TPosition& pos, TMove move) { return TacticalScore(pos, move, GetSearchMode()); }

std::int32_t TacticalScore(const TPosition& pos, TMove move, TSearchMode mode) {
  if (mode == TSearchMode::Literal) return LiteralTactical(pos, move);
  const TExchangeCacheLease lease;
  TSearchContext context = UnlimitedContext(lease);
  TMove killer = 0;
  return FastTactical(MakeRootNode(pos), move, ScoreMin, killer, context);
}

bool TacticalScores(const TPosition& pos, const TMove* moves, std::int32_t* scores, bool* complete, int count,
                    TSearchMode mode, const TSearchLimits& limits) {
  if (mode == TSearchMode::Fast) return FastScores(pos, moves, scores, complete, count, limits);
  for (int i = 0; i < count; ++i) {
    scores[i] = LiteralTactical(pos, moves[i]);
    complete[i] = true;
  }
  return true;
}

bool FastChoice(const TPosition& pos, const TMove* moves, int count, TTieBreak tieBreak, const TSearchLimits& limits,
                TMove* out, TChoice& choice) {
  TRootSearch search(pos, moves, count, limits);
  TSearchContext& context = search.Context;
  const TRootNode& root = search.Root;
  const auto& order = search.Order;
  TTies ties;
  TMove killer = 0;
  // The moves that may tie ties.Score, with the reply that showed they do
  // not beat it (worth that score): they are proved in the second pass.
  struct TMaybe {
    int Index;
    TMove Witness;
    std::int32_t Break;
  };
  std::array<TMaybe, MaxMoves> maybe;
  int maybeCount = 0;
  // First pass: the best score, the moves that set it, and the moves that
  // may tie it; false when the limits cut the search.
  auto sort = [&](int index) {
    const TMove move = moves[index];
    const std::int32_t best = ties.Score;
    if (ties.Count == 0 || best == ScoreMin || best == ScoreMax) {
      // Exact whenever it reaches best, which is all these bounds allow.
      const std::int32_t score = FastTactical(root, move, best, killer, context);
      if (context.Stopped) return false;
      if (ties.Count > 0 && score < best) return true;
      if (ties.Count == 0 || score > best) {
        ties.Restart(score);
        maybeCount = 0;
      }
      ties.Add(index, tieBreak(pos, move));
      return true;
    }
    // Does it beat best? Usually the first reply tried shows that it does
    // not; a value of best itself is exact there, so below best means lower.
    const std::int32_t bound = FastTactical(root, move, best + 1, best - 1, killer, context);
    if (context.Stopped) return false;
    if (bound > best) {
      ties.Restart(bound);
      ties.Add(index, tieBreak(pos, move));
      maybeCount = 0;
    } else if (bound == best) {
      maybe[maybeCount++] = {index, killer, 0};
    }
    return true;
  };
  // Second pass: the moves that may tie, best tieBreak score first, so that
  // only those that can still matter are proved. The proof starts from the
  // witness, worth best, and leaves it out.
  auto prove = [&](const TMaybe& m) {
    if (m.Break < ties.BestBreak) return true;
    TMove witness = m.Witness;
    const std::int32_t best = ties.Score;
    const std::int32_t score = CappedTactical(root, moves[m.Index], best, best - 1, best, witness, context, witness);
    if (context.Stopped) return false;
    if (score == best) ties.Add(m.Index, m.Break);
    return true;
  };
  bool complete = true;
  for (int i = 0; i < count && complete; ++i) {
    complete = !CheckLimits(context) && sort(order[i]);
    choice.Decided += complete;
  }
  if (complete) {
    for (int i = 0; i < maybeCount; ++i) maybe[i].Break = tieBreak(pos, moves[maybe[i].Index]);
    std::sort(maybe.begin(), maybe.begin() + maybeCount, [](const TMaybe& x, const TMaybe& y) {
      return x.Break > y.Break || (x.Break == y.Break && x.Index < y.Index);
    });
    for (int i = 0; i < maybeCount && complete; ++i) complete = !CheckLimits(context) && prove(maybe[i]);
  }
  WriteChoice(ties, moves, count, out, choice);
  choice.Nodes = context.Nodes;
  return complete;
}

bool ExactScores(const TPosition& pos, const TMove* moves, std::int32_t* scores, bool* complete, int count,
                 const TSearchLimits& limits, std::uint32_t& nodes) {
  TRootSearch search(pos, moves, count, limits);
  TSearchContext& context = search.Context;
  for (int i = 0; i < count; ++i) complete[i] = false;
  TMove killer = 0;
  bool whole = true;
  for (int i = 0; i < count && whole; ++i) {
    const int index = search.Order[i];
    // No alpha: every reply is searched to its exact value.
    const std::int32_t score =
        !CheckLimits(context) ? FastTactical(search.Root, moves[index], ScoreMin, killer, context) : 0;
    whole = !context.Stopped;
    if (whole) {
      scores[index] = score;
      complete[index] = true;
    }
  }
  nodes = context.Nodes;
  return whole;
}

void TacticalScores(const TPosition& pos, const TMove* moves, std::int32_t* scores, int count, TSearchMode mode) {
  std::array<bool, MaxMoves> complete;
  TacticalScores(pos, moves, scores, complete.data(), count, mode, TSearchLimits{});
}
