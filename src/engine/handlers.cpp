/*
 * Carries out the commands that change or show the session: a set-option line goes to SetOption, a
 * position line builds a new TGame aside and swaps it in once its FEN has loaded, and
 * MakeThinkRequest copies the game, options and generator into what a think runs on. A refused
 * position line clears the game, so a later go has no position to answer for.
 */
#include "engine/handlers.h"

#include <algorithm>
#include <string>
#include <utility>

#include "chess/fen.h"
#include "chess/variants.h"
#include "engine/budget.h"
#include "engine/options.h"
#include "log/format.h"
#include "log/log.h"
#include "log/send.h"
#include "parser/patterns.h"

namespace {

// The state goes first, so that a failing log cannot leave the old position.
void ClearPosition(TSession& session, std::string_view reason) {
  session.Game.Clear();
  LogAppend(Format(" ** Position refused (%.*s): no position until the next one", static_cast<int>(reason.size()),
                   reason.data()),
            TLogTag::Note);
}

// Plays the move list on game up to its first word that names no legal move
// ("0000" passes); that word and the rest are dropped, logged.
void PlayMoveList(TGame& game, std::string_view moves, std::string_view variant) {
  std::string_view word;
  while (NextMoveWord(moves, word)) {
    // Play leaves the game unchanged when it refuses a word, so the game stops at the last legal
    // move and Plies counts the moves played before the refused one.
    if (!game.Play(word, variant)) {
      // The word is cut to 100 characters in the log, so that one huge word in the line cannot
      // flood it.
      LogAppend(Format(" ** Move %.*s after %zu moves cannot be played: it and the rest of the line are dropped",
                       static_cast<int>(std::min<std::size_t>(word.size(), 100)), word.data(), game.Plies()),
                TLogTag::Note);
      return;
    }
  }
}

}  // namespace

bool HandleSetOption(TSession& session, std::string_view line) {
  std::string name;
  std::string value;
  if (!ParseSetOption(line, name, value)) return false;
  SetOption(session, name, value, SetOptionValueText(line));
  return true;
}

// Unlike HandlePosition, a refused FEN here keeps the old game rather than clearing it; only
// TFenError is caught, any other exception passes to the caller.
bool StartGameFromFen(TSession& session, std::string_view fen) {
  try {
    session.Game.Start(PositionFromFEN(fen));
    return true;
  } catch (const TFenError& error) {
    LogAppend(Format(" ** FEN refused (%s)", error.what()), TLogTag::Note);
    return false;
  }
}

void HandlePosition(TSession& session, std::string_view line) {
  std::string_view moves;
  std::string fen;
  // startpos takes the start FEN of the session's Variant option; either form leaves the move text
  // in moves.
  if (ParseStartPos(line, moves)) {
    fen = StartFEN(session.Options.Variant);
  } else if (!ParseFenPos(line, fen, moves)) {
    return ClearPosition(session, "no startpos and no well-formed FEN");
  }
  // Built aside, so that an error halfway through leaves the old game.
  TGame game;
  try {
    game.Start(PositionFromFEN(fen));
  } catch (const TFenError& error) {
    return ClearPosition(session, error.what());
  }
  PlayMoveList(game, moves, session.Notation());
  session.Game = std::move(game);
}

void HandleBoard(const TSession& session) { Send(BoardText(session.Game.Position()), TFlush::Now); }

TThinkRequest MakeThinkRequest(const TSession& session, const TGoParams& go) {
  const TOptionValues& options = session.Options;
  TThinkRequest request;
  request.Position = session.Game.Position();
  // History holds only the latest moves Recent returns, at most HistoryReach of them, not the
  // whole game.
  request.History = session.Game.Recent();
  request.Go = go;
  request.Notation = session.Notation();
  request.Level = PlayingLevel(options.SkillLevel, options.LimitStrength, options.Elo,
                               LevelVariant(options.Variant, options.Chess960));
  request.Choose = session.Program.ChooseMove;
  // The generator travels by copy; the engine copies the answer's generator back on delivery, so
  // later draws continue from where the think left it.
  request.Generator = session.Generator;
  request.WaitMode = session.WaitMode;
  request.Info = options.Info;
  request.Trace = session.Debug && session.Program.HasLevels;
  return request;
}

std::uint32_t GoThinkCap(std::string_view line, bool blackToMove) { return MaxThinkTime(ParseGo(line), blackToMove); }

std::uint32_t GoMoveTime(std::string_view line, bool blackToMove) { return MoveBudget(ParseGo(line), blackToMove); }
