#include "coach/reason.h"

#include <array>
#include <vector>

#include "chess/makemove.h"
#include "chess/material.h"
#include "chess/movetype.h"
#include "chess/san.h"
#include "select/score.h"

namespace {

// A piece counts as lost outright when the line loses all of it but half a
// pawn: a pawn taken back along the way does not change what happened to it.
constexpr std::int32_t Slack = 50;
// A rook for a minor piece: 175 or 200 with these values, and half a pawn
// either way still counts as the exchange.
constexpr std::int32_t ExchangeLoss = KindValue[Kind::Rook] - KindValue[Kind::Knight];

TPosition After(TPosition pos, TMove move) {
  MakeMove(pos, move);
  return pos;
}

std::string PieceOn(char piece, Cell cell) {
  return std::string(PieceName(piece)) + " on " + SquareName(cell);
}

// "a knight", "an archbishop".
std::string WithArticle(char piece) {
  const std::string_view name = PieceName(piece);
  return (name.starts_with('a') ? "an " : "a ") + std::string(name);
}

bool IsMinor(char piece) {
  const int kind = PieceKind(piece);
  return kind == Kind::Knight || kind == Kind::Bishop;
}

// The loss when the reply takes a piece: left there, moved there, given for
// what the move took or for the piece that takes it and is taken back, or a
// rook for a minor piece. What the follow-up wins elsewhere was there to win
// anyway: the piece is still lost. Empty when none fits.
std::string CaptureLoss(const TPosition& pos, const TPosition& afterMove, const TProofLine& line, std::int32_t loss) {
  const char taken = CapturedPiece(afterMove, line.Reply);
  const Cell cell = MoveTo(line.Reply);
  // What stands on the cell after the reply: a pawn that promoted there is
  // taken back as its new piece.
  const TPosition afterReply = After(afterMove, line.Reply);
  const char taker = afterReply.Board[cell];
  const std::int32_t value = MaterialValue(taken);
  const std::string reply = LineSAN(afterMove, {line.Reply});
  const bool recaptured = line.FollowUp != 0 && MoveTo(line.FollowUp) == cell;
  const std::int32_t elsewhere =
      line.FollowUp != 0 && !recaptured ? MaterialValue(CapturedPiece(afterReply, line.FollowUp)) : 0;
  const std::int32_t lost = loss + elsewhere;
  const bool moved = cell == MoveTo(line.Move) && !IsCastlingMove(pos, line.Move);
  const char took = moved ? CapturedPiece(pos, line.Move) : EmptyCell;
  if (took != EmptyCell && lost >= value - MaterialValue(took) - Slack)
    return "loses the " + std::string(PieceName(taken)) + " for " + WithArticle(took) + ": " + reply;
  if (lost >= value - Slack)
    return (moved ? "puts the " + PieceOn(taken, cell) + " where it is taken: "
                  : "leaves the " + PieceOn(taken, cell) + " to be taken: ") + reply;
  if (!recaptured) return "";
  if (PieceKind(taken) == Kind::Rook && IsMinor(taker) && loss >= ExchangeLoss - Slack && loss <= ExchangeLoss + Slack)
    return "loses the exchange: " + reply;
  if (loss >= value - MaterialValue(taker) - Slack)
    return "loses the " + std::string(PieceName(taken)) + " for " + WithArticle(taker) + ": " +
           LineSAN(afterMove, {line.Reply, line.FollowUp});
  return "";
}

}  // namespace

std::string_view PieceName(char piece) {
  constexpr std::array<std::string_view, 9> names{"", "pawn", "knight", "bishop", "rook", "archbishop",
                                                  "chancellor", "queen", "king"};
  return names[PieceKind(piece)];
}

std::string AmountText(std::int32_t centipawns) {
  constexpr std::array<std::string_view, 4> counts{"", "a pawn", "two pawns", "three pawns"};
  const std::int32_t pawns = (centipawns + 50) / 100;
  if (pawns <= 0) return "less than a pawn";
  if (pawns < static_cast<std::int32_t>(counts.size())) return std::string(counts[pawns]);
  return "material worth " + std::to_string(pawns) + " pawns";
}

std::string LossReason(const TPosition& pos, const TProofLine& line, std::int32_t material) {
  const TPosition afterMove = After(pos, line.Move);
  if (line.Score == ScoreMin + 1) return "allows mate in one: " + LineSAN(afterMove, {line.Reply});
  const std::int32_t loss = material - line.Score;
  if (line.Reply == 0) return "loses " + AmountText(loss);
  if (CapturedPiece(afterMove, line.Reply) != EmptyCell) {
    std::string reason = CaptureLoss(pos, afterMove, line, loss);
    if (!reason.empty()) return reason;
  }
  std::vector<TMove> rest{line.Reply};
  if (line.FollowUp != 0) rest.push_back(line.FollowUp);
  return "loses " + AmountText(loss) + ": " + LineSAN(afterMove, rest);
}

std::string SmallerGainReason(const TPosition& pos, const TProofLine& own, const TProofLine& better,
                              std::int32_t material) {
  std::string text = "wins less than the better line, which wins " + GainPhrase(pos, better, material);
  if (own.Reply == 0) return text;
  const TPosition afterMove = After(pos, own.Move);
  const char taken = CapturedPiece(afterMove, own.Reply);
  if (taken == EmptyCell) return text;
  return text + "; after this move " + LineSAN(afterMove, {own.Reply}) + " takes the " +
         PieceOn(taken, MoveTo(own.Reply));
}

std::string GainPhrase(const TPosition& pos, const TProofLine& line, std::int32_t material) {
  if (line.Score == ScoreMax) return "mate in one: " + LineSAN(pos, {line.Move});
  const std::int32_t gain = line.Score - material;
  const char taken = CapturedPiece(pos, line.Move);
  if (taken != EmptyCell && gain >= MaterialValue(taken) - Slack)
    return "the free " + PieceOn(taken, MoveTo(line.Move)) + ": " + LineSAN(pos, {line.Move});
  const std::vector<TMove> moves = LineMoves(line);
  if (line.FollowUp != 0) {
    const TPosition afterReply = After(After(pos, line.Move), line.Reply);
    const char won = CapturedPiece(afterReply, line.FollowUp);
    if (won != EmptyCell && gain >= MaterialValue(won) - Slack)
      return "the " + PieceOn(won, MoveTo(line.FollowUp)) + ": " + LineSAN(pos, moves);
  }
  return AmountText(gain) + ": " + LineSAN(pos, moves);
}
