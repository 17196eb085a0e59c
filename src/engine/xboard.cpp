#include "engine/xboard.h"

#include <optional>
#include <string>
#include <vector>

#include "chess/attack.h"
#include "chess/legal.h"
#include "chess/movelist.h"
#include "chess/movetype.h"
#include "chess/notation.h"
#include "chess/variants.h"
#include "engine/handlers.h"
#include "engine/processus.h"
#include "engine/state.h"
#include "log/format.h"
#include "log/send.h"
#include "parser/patterns.h"
#include "version.h"

namespace {

// The game as XBoard tells it, and how the engine takes part in it.
struct TXBoardGame {
  std::string StartFen{OrthodoxStartFEN};
  std::vector<std::string> Moves;  // in the variant's notation, as played
  bool Force = false;              // both sides' moves come from the GUI
  bool EngineWhite = false;        // the side the engine moves when not forced
  std::optional<std::int64_t> EngineTime, OpponentTime;  // milliseconds, from "time" and "otim"
  std::int64_t MovesPerSession = 0;
  std::int64_t IncrementMs = 0;
  std::optional<std::int64_t> MoveTimeMs;  // "st"
};

bool XBoardMode = false;
TXBoardGame Game;

constexpr std::string_view XBoardVariants = "normal,fischerandom,capablanca,caparandom,gothic";

// The line after the first word, or empty.
std::string_view Argument(std::string_view line) {
  const std::size_t blank = line.find(' ');
  return blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);
}

std::optional<std::int64_t> Number(std::string_view text) {
  if (text.empty() || text.size() > 15) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Seconds as XBoard writes them in "level": "5", "0.5", "2:30" is minutes for the base only.
std::int64_t SecondsToMs(std::string_view text) {
  const std::size_t dot = text.find('.');
  const std::int64_t whole = Number(text.substr(0, dot)).value_or(0) * 1000;
  if (dot == std::string_view::npos) return whole;
  std::string fraction(text.substr(dot + 1, 3));
  fraction.resize(3, '0');
  return whole + Number(fraction).value_or(0);
}

// Sets the engine's position to the game: the start FEN and the moves, read
// as a UCI "position" line is.
void SyncPosition() {
  std::string line = "position fen " + Game.StartFen;
  if (!Game.Moves.empty()) line += " moves";
  for (const std::string& move : Game.Moves) line += " " + move;
  HandlePosition(line);
}

void StartGame(std::string_view fen) {
  Game.StartFen = fen;
  Game.Moves.clear();
  SyncPosition();
}

// The legal move that text names in the variant's notation (castling also as
// O-O or O-O-O), as the engine writes it; nothing when there is none.
std::optional<std::string> LegalMove(std::string_view text) {
  const std::string wanted = Lower(text);
  const bool kingSide = wanted == "o-o" || wanted == "0-0";
  const bool queenSide = wanted == "o-o-o" || wanted == "0-0-0";
  const std::string_view played = PlayedVariant(Variant, Chess960Flag);
  TMoveList legal;
  GenLegalMoves(legal, CurrentPosition, true);
  for (const TMove move : legal.View()) {
    const std::string written = OutputMove(CurrentPosition, move, played);
    if (written == wanted) return written;
    if ((kingSide || queenSide) && IsCastlingMove(CurrentPosition, move) &&
        (FileOf(MoveTo(move)) > FileOf(MoveFrom(move))) == kingSide)
      return written;
  }
  return std::nullopt;
}

// The go line of the engine's clock: "st" as a move time, else both clocks
// with the increment and the moves left in the session.
std::string GoLine() {
  if (Game.MoveTimeMs) return Format("go movetime %lld", static_cast<long long>(*Game.MoveTimeMs));
  if (!Game.EngineTime) return "go";
  const std::int64_t own = *Game.EngineTime;
  const std::int64_t other = Game.OpponentTime.value_or(own);
  const bool white = !CurrentPosition.BlackToMove;
  std::string line = Format("go wtime %lld btime %lld", static_cast<long long>(white ? own : other),
                            static_cast<long long>(white ? other : own));
  if (Game.IncrementMs > 0)
    line += Format(" winc %lld binc %lld", static_cast<long long>(Game.IncrementMs),
                   static_cast<long long>(Game.IncrementMs));
  if (Game.MovesPerSession > 0) {
    const std::int64_t played = static_cast<std::int64_t>(Game.Moves.size() / 2);
    line += Format(" movestogo %lld", static_cast<long long>(Game.MovesPerSession - played % Game.MovesPerSession));
  }
  return line;
}

// The engine moves: "move X", or the result when the side to move has none.
void EngineMove() {
  SetGoLimits(GoLine());
  const std::string move = TProcessus::Think();
  if (move == "0000") {
    const bool black = CurrentPosition.BlackToMove;
    if (!InCheck(CurrentPosition)) Send("1/2-1/2 {Stalemate}", TFlush::Now);
    else Send(black ? "1-0 {White mates}" : "0-1 {Black mates}", TFlush::Now);
    return;
  }
  Send("move " + move, TFlush::Now);
  Game.Moves.push_back(move);
  SyncPosition();
}

bool EnginesTurn() { return !Game.Force && Game.EngineWhite == !CurrentPosition.BlackToMove; }

void SendFeatures() {
  Send("feature done=0", TFlush::Now);
  Send(Format("feature myname=\"Orvane %s%s\" variants=\"%.*s\" setboard=1 usermove=1 ping=1 time=1 draw=0 "
              "sigint=0 sigterm=0 reuse=1 analyze=0 colors=0 san=0 playother=1",
              OrvaneVersion.data(), Program.NameSuffix, static_cast<int>(XBoardVariants.size()),
              XBoardVariants.data()),
       TFlush::Later);
  Send("feature done=1", TFlush::Now);
}

void SetVariant(std::string_view name) {
  const std::string variant = name == "normal" ? "chess" : std::string(name);
  const TVariant* known = FindVariant(variant);
  if (known == nullptr) {
    Send(Format("Error (unsupported variant): %.*s", static_cast<int>(name.size()), name.data()), TFlush::Now);
    return;
  }
  Variant = known->Name;
  Chess960Flag = false;
  StartGame(known->StartFEN);
}

// A FEN the engine cannot read leaves the game as it was.
void SetBoard(std::string_view fen) {
  const TXBoardGame before = Game;
  StartGame(fen);
  if (CurrentPosition.Board == NoPosition().Board) {
    Game = before;
    SyncPosition();
    Send("tellusererror Illegal position", TFlush::Now);
  }
}

void UserMove(std::string_view text) {
  const std::optional<std::string> move = LegalMove(text);
  if (!move) {
    Send(Format("Illegal move: %.*s", static_cast<int>(text.size()), text.data()), TFlush::Now);
    return;
  }
  Game.Moves.push_back(*move);
  SyncPosition();
  if (EnginesTurn()) EngineMove();
}

void TakeBack(std::size_t plies) {
  if (Game.Moves.size() < plies) return;
  Game.Moves.resize(Game.Moves.size() - plies);
  SyncPosition();
}

void SetLevel(std::string_view arguments) {
  const std::size_t first = arguments.find(' ');
  const std::size_t second = arguments.rfind(' ');
  if (first == std::string_view::npos || second == first) return;
  Game.MovesPerSession = Number(arguments.substr(0, first)).value_or(0);
  Game.IncrementMs = SecondsToMs(arguments.substr(second + 1));
  Game.MoveTimeMs.reset();
}

// Commands that change nothing here: the engine neither ponders, posts,
// analyses, offers draws nor keeps a book.
bool Ignored(std::string_view word) {
  for (std::string_view known : {"xboard", "accepted", "rejected", "random", "hard", "easy", "post", "nopost",
                                 "computer", "name", "result", "?", "sd", "nps", "draw", "ics", "hint", "bk", "."})
    if (word == known) return true;
  return false;
}

}  // namespace

bool InXBoardMode() { return XBoardMode; }

void EnterXBoardMode() {
  XBoardMode = true;
  Game = TXBoardGame{};
}

void ResetXBoardMode() {
  XBoardMode = false;
  Game = TXBoardGame{};
}

void HandleXBoardCommand(std::string_view line) {
  const std::string_view word = line.substr(0, line.find(' '));
  const std::string_view argument = Argument(line);
  if (word == "protover") {
    SendFeatures();
  } else if (word == "new") {
    Variant = "chess";
    Chess960Flag = false;
    // The clocks and the time control stay for the next game.
    Game.Force = false;
    Game.EngineWhite = false;
    HandleNewGame();
    StartGame(OrthodoxStartFEN);
  } else if (word == "variant") {
    SetVariant(argument);
  } else if (word == "setboard") {
    SetBoard(argument);
  } else if (word == "usermove") {
    UserMove(argument);
  } else if (word == "go") {
    Game.Force = false;
    Game.EngineWhite = !CurrentPosition.BlackToMove;
    EngineMove();
  } else if (word == "playother") {
    Game.Force = false;
    Game.EngineWhite = CurrentPosition.BlackToMove;
  } else if (word == "force") {
    Game.Force = true;
  } else if (word == "time" || word == "otim") {
    if (const std::optional<std::int64_t> centiseconds = Number(argument))
      (word == "time" ? Game.EngineTime : Game.OpponentTime) = *centiseconds * 10;
  } else if (word == "level") {
    SetLevel(argument);
  } else if (word == "st") {
    if (const std::optional<std::int64_t> seconds = Number(argument)) Game.MoveTimeMs = *seconds * 1000;
  } else if (word == "ping") {
    Send(Format("pong %.*s", static_cast<int>(argument.size()), argument.data()), TFlush::Now);
  } else if (word == "undo" || word == "remove") {
    TakeBack(word == "undo" ? 1 : 2);
  } else if (line == "board") {
    HandleBoard();
  } else if (!Ignored(word)) {
    Send(Format("Error (unknown command): %.*s", static_cast<int>(line.size()), line.data()), TFlush::Now);
  }
}
