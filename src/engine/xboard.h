// The XBoard (CECP, protocol 2) commands that XBoard and WinBoard need to run
// the engine directly, without an adapter. After "xboard" every line comes
// here. They change the session's game directly, one move at a time; the
// command loop thinks for them on the same thread as for UCI, so a GUI can
// always interrupt a think.
#pragma once

#include <string_view>

#include "engine/session.h"
#include "engine/think.h"

// What a line asks of a running think before it is handled.
enum class TXBoardInterrupt {
  None,     // the line can be handled beside the think
  MoveNow,  // "?": the think answers at once
  Cancel,   // the game or the engine's part in it changes: the think ends unanswered
};
TXBoardInterrupt XBoardInterrupt(std::string_view line);

// Handles one XBoard command (blanks folded). True when the engine is to
// think now for the side to move. Unknown commands are answered "Error
// (unknown command): ..."; an illegal or unreadable move "Illegal move: ...".
bool HandleXBoardCommand(TSession& session, std::string_view line);

// The clock fields of the engine's think, from what XBoard has told.
TGoParams XBoardGoParams(const TSession& session);

// A think's answer as XBoard reads it: "move X", played on the game, or the
// result when the side to move has no move.
void SendXBoardAnswer(TSession& session, const TThinkAnswer& answer);
