/*
 * Turns XBoard commands into changes of the session: its game, its variant, the stored clocks and
 * time control, and which side the engine plays. HandleXBoardCommand dispatches on the first word
 * and reports whether the engine should think now. XBoardGoParams turns the stored clocks into the
 * same go fields a UCI think reads. SendXBoardAnswer plays the think's move on the game or
 * announces the result. XBoardInterrupt decides beforehand how a line affects a running think.
 */
#include "engine/xboard.h"

#include <algorithm>
#include <optional>
#include <string>

#include "chess/attack.h"
#include "chess/legal.h"
#include "chess/movelist.h"
#include "chess/movetype.h"
#include "chess/notation.h"
#include "chess/variants.h"
#include "engine/handlers.h"
#include "engine/options.h"
#include "log/format.h"
#include "log/send.h"
#include "parser/patterns.h"
#include "version.h"

namespace {

// The line after the first word, or empty.
std::string_view Argument(std::string_view line) {
  // Everything after the first blank: "level 40 5 0" gives "40 5 0"; a line without a blank gives
  // an empty view.
  const std::size_t blank = line.find(' ');
  return blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);
}

// A decimal number, a minus sign allowed (XBoard sends a negative "time" once
// the engine's clock has run out).
std::optional<std::int64_t> Number(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  // More than 15 digits are refused, which keeps value * 10 far inside int64; an empty text or a
  // lone "-" gives nothing.
  if (text.empty() || text.size() > 15) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

// Seconds as XBoard writes them in "level": "5", "0.5".
std::int64_t SecondsToMs(std::string_view text) {
  const std::size_t dot = text.find('.');
  // A missing or unreadable whole part counts as 0 seconds.
  const std::int64_t whole = Number(text.substr(0, dot)).value_or(0) * 1000;
  if (dot == std::string_view::npos) return whole;
  // At most three fraction digits are read, padded with zeros: "0.5" gives 500 ms, "1.25" gives
  // 1250 ms, and "0.1234" gives 123 ms.
  std::string fraction(text.substr(dot + 1, 3));
  fraction.resize(3, '0');
  return whole + Number(fraction).value_or(0);
}

// A clock field: milliseconds within what a go line can carry; a clock run
// out (negative) counts as spent, as in a go line.
std::int32_t ClockField(std::int64_t ms) {
  // A clock run out (negative) becomes 0, and anything past the int32 range becomes 2147483647.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(ms, 0, 2147483647));
}

// The legal move that text names in the variant's notation (castling also as
// O-O or O-O-O), as the engine writes it; nothing when there is none.
std::optional<std::string> LegalMove(const TSession& session, std::string_view text) {
  // The text is lower-cased before being compared with each move as the engine writes it.
  const std::string wanted = Lower(text);
  const bool kingSide = wanted == "o-o" || wanted == "0-0";
  const bool queenSide = wanted == "o-o-o" || wanted == "0-0-0";
  const TPosition& pos = session.Game.Position();
  const std::string_view notation = session.Notation();
  TMoveList legal;
  GenLegalMoves(legal, pos, true);
  for (const TMove move : legal.View()) {
    const std::string written = OutputMove(pos, move, notation);
    if (written == wanted) return written;
    // For O-O or O-O-O, any castling move in the asked direction matches: king side when the
    // target file lies above the origin file, queen side when it lies below.
    if ((kingSide || queenSide) && IsCastlingMove(pos, move) && (FileOf(MoveTo(move)) > FileOf(MoveFrom(move))) == kingSide)
      return written;
  }
  return std::nullopt;
}

bool EnginesTurn(const TSession& session) {
  // The engine moves only outside force mode and only when its colour is to move.
  return !session.XBoard.Force && session.XBoard.EngineWhite == !session.Game.Position().BlackToMove;
}

void SendFeatures(const TSession& session) {
  std::string variants;
  // The XBoard names of all variants in the table, comma-separated.
  for (const TVariant& variant : Variants) variants += (variants.empty() ? "" : ",") + std::string(variant.XBoardName);
  // done=0 tells the GUI to wait for more feature lines; done=1 ends them, with the option
  // features sent in between.
  Send("feature done=0", TFlush::Now);
  Send(Format("feature myname=\"Orvane %s%s\" variants=\"%s\" setboard=1 usermove=1 ping=1 time=1 draw=0 "
              "sigint=0 sigterm=0 reuse=1 analyze=0 colors=0 san=0 playother=1",
              OrvaneVersion.data(), session.Program.NameSuffix, variants.c_str()),
       TFlush::Later);
  for (const std::string& feature : XBoardOptionFeatures(session)) Send(feature, TFlush::Later);
  Send("feature done=1", TFlush::Now);
}

void StartGame(TSession& session, std::string_view fen) {
  // A start FEN that cannot be read leaves a cleared game rather than the previous one.
  if (!StartGameFromFen(session, fen)) session.Game.Clear();
}

void SetVariant(TSession& session, std::string_view name) {
  const TVariant* known = FindXBoardVariant(name);
  if (known == nullptr) {
    Send(Format("Error (unsupported variant): %.*s", static_cast<int>(name.size()), name.data()), TFlush::Now);
    return;
  }
  // A known variant starts a fresh game from its own start position, with Chess960 turned off.
  session.Options.Variant = known->Name;
  session.Options.Chess960 = false;
  StartGame(session, known->StartFEN);
}

// A FEN the engine cannot read leaves the game as it was.
void SetBoard(TSession& session, std::string_view fen) {
  if (!StartGameFromFen(session, fen)) Send("tellusererror Illegal position", TFlush::Now);
}

bool UserMove(TSession& session, std::string_view text) {
  const std::optional<std::string> move = LegalMove(session, text);
  // A move that matches no legal move, or that the game refuses, is reported and never starts a
  // think.
  if (!move || !session.Game.Play(*move, session.Notation())) {
    Send(Format("Illegal move: %.*s", static_cast<int>(text.size()), text.data()), TFlush::Now);
    return false;
  }
  // After a legal user move the engine thinks only when it is now its turn.
  return EnginesTurn(session);
}

void SetLevel(TXBoardState& xboard, std::string_view arguments) {
  const std::size_t first = arguments.find(' ');
  const std::size_t second = arguments.rfind(' ');
  // Needs at least two blanks: "40 5 0" sets 40 moves per session and a 0 ms increment; the middle
  // base time is not read here.
  if (first == std::string_view::npos || second == first) return;
  xboard.MovesPerSession = Number(arguments.substr(0, first)).value_or(0);
  xboard.IncrementMs = SecondsToMs(arguments.substr(second + 1));
  // A level replaces any fixed time per move set by st.
  xboard.MoveTimeMs.reset();
}

// "option NAME=VALUE".
void SetXBoardOption(TSession& session, std::string_view argument) {
  const std::size_t equals = argument.find('=');
  if (equals == std::string_view::npos) return;
  // Splits at the first '=': "Skill Level=5" gives the name "Skill Level" and the value "5".
  SetOptionFromXBoard(session, argument.substr(0, equals), argument.substr(equals + 1));
}

// Commands that change nothing here: the engine neither ponders, posts,
// analyses, offers draws nor keeps a book.
bool Ignored(std::string_view word) {
  for (std::string_view known : {"xboard", "accepted", "rejected", "random", "hard", "easy", "post", "nopost",
                                 "computer", "name", "result", "?", "sd", "nps", "draw", "ics", "hint", "bk", "."})
    if (word == known) return true;
  return false;
}

void NewGame(TSession& session) {
  // new resets the variant to chess, leaves force mode and gives the engine Black, so with White
  // to move it waits for the user's first move.
  session.Options.Variant = "chess";
  session.Options.Chess960 = false;
  // The clocks and the time control stay for the next game.
  session.XBoard.Force = false;
  session.XBoard.EngineWhite = false;
  ReseedForNewGame(session);
  StartGame(session, OrthodoxStartFEN);
}

void SetClock(std::optional<std::int64_t>& clock, std::string_view argument) {
  // The argument is in centiseconds: "time 3000" stores 30000 ms; an unreadable argument keeps the
  // old value.
  if (const std::optional<std::int64_t> centiseconds = Number(argument)) clock = *centiseconds * 10;
}

}  // namespace

TXBoardInterrupt XBoardInterrupt(std::string_view line) {
  const std::string_view word = line.substr(0, line.find(' '));
  // "?" asks the think to answer at once; each listed word changes the game or the engine's side,
  // so the think is dropped.
  if (word == "?") return TXBoardInterrupt::MoveNow;
  for (std::string_view ends : {"force", "new", "setboard", "undo", "remove", "result", "quit", "variant", "usermove",
                                "go", "playother"})
    if (word == ends) return TXBoardInterrupt::Cancel;
  return TXBoardInterrupt::None;
}

bool HandleXBoardCommand(TSession& session, std::string_view line) {
  const std::string_view word = line.substr(0, line.find(' '));
  const std::string_view argument = Argument(line);
  TXBoardState& xboard = session.XBoard;
  if (word == "protover") {
    SendFeatures(session);
  } else if (word == "new") {
    NewGame(session);
  } else if (word == "variant") {
    SetVariant(session, argument);
  } else if (word == "setboard") {
    SetBoard(session, argument);
  } else if (word == "usermove") {
    return UserMove(session, argument);
  } else if (word == "go") {
    // go leaves force mode, gives the engine the side to move and asks for a think at once.
    xboard.Force = false;
    xboard.EngineWhite = !session.Game.Position().BlackToMove;
    return true;
  } else if (word == "playother") {
    xboard.Force = false;
    // playother gives the engine the side not to move, so it waits for the user's move.
    xboard.EngineWhite = session.Game.Position().BlackToMove;
  } else if (word == "force") {
    xboard.Force = true;
  } else if (word == "time" || word == "otim") {
    SetClock(word == "time" ? xboard.EngineTime : xboard.OpponentTime, argument);
  } else if (word == "level") {
    SetLevel(xboard, argument);
  } else if (word == "st") {
    if (const std::optional<std::int64_t> seconds = Number(argument)) xboard.MoveTimeMs = *seconds * 1000;
  } else if (word == "option") {
    SetXBoardOption(session, argument);
  } else if (word == "ping") {
    Send(Format("pong %.*s", static_cast<int>(argument.size()), argument.data()), TFlush::Now);
  } else if (word == "undo" || word == "remove") {
    // undo takes back one ply; remove takes back two, the user's move and the reply to it.
    session.Game.TakeBack(word == "undo" ? 1 : 2);
  } else if (line == "board") {
    HandleBoard(session);
  } else if (!Ignored(word)) {
    Send(Format("Error (unknown command): %.*s", static_cast<int>(line.size()), line.data()), TFlush::Now);
  }
  // Only usermove and go can ask for a think.
  return false;
}

TGoParams XBoardGoParams(const TSession& session) {
  const TXBoardState& xboard = session.XBoard;
  TGoParams go;
  // A fixed time per move from st replaces all clock fields.
  if (xboard.MoveTimeMs) {
    go.MoveTime = ClockField(*xboard.MoveTimeMs);
    return go;
  }
  // Without a "time" command, no clock field is set.
  if (!xboard.EngineTime) return go;
  const std::int64_t own = *xboard.EngineTime;
  // A missing opponent clock is taken to be equal to the engine's own.
  const std::int64_t other = xboard.OpponentTime.value_or(own);
  const bool white = !session.Game.Position().BlackToMove;
  go.WhiteTime = ClockField(white ? own : other);
  go.BlackTime = ClockField(white ? other : own);
  if (xboard.IncrementMs > 0) go.WhiteIncrement = go.BlackIncrement = ClockField(xboard.IncrementMs);
  if (xboard.MovesPerSession > 0) {
    // Counts full moves as plies / 2: with 40 moves per session and 85 plies played, 42 % 40 = 2
    // moves are used, so 38 moves are left to go.
    const std::int64_t played = static_cast<std::int64_t>(session.Game.Plies() / 2);
    go.MovesToGo = ClockField(xboard.MovesPerSession - played % xboard.MovesPerSession);
  }
  return go;
}

void SendXBoardAnswer(TSession& session, const TThinkAnswer& answer) {
  // "0000" means the side to move has no legal move: in check the side not to move wins, otherwise
  // the game is a stalemate.
  if (answer.Move == "0000") {
    const TPosition& pos = session.Game.Position();
    if (!InCheck(pos)) Send("1/2-1/2 {Stalemate}", TFlush::Now);
    else Send(pos.BlackToMove ? "1-0 {White mates}" : "0-1 {Black mates}", TFlush::Now);
    return;
  }
  // The move is played on the game before it is sent, so the game already holds it when the user's
  // reply arrives.
  session.Game.Play(answer.Move, session.Notation());
  Send("move " + answer.Move, TFlush::Now);
}
