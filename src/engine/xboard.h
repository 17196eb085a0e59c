// The XBoard (CECP, protocol 2) commands that XBoard and WinBoard need to run
// the engine directly, without an adapter. After "xboard" every line goes
// here. The game is kept as a start FEN and the moves since; each change is
// played through the same position handler as a UCI "position" line, so the
// engine state, the rules and the castling notation are those of UCI. The
// engine thinks on the main thread (a move takes milliseconds, at most its
// cap), so commands that come during a think are read after the move.
#pragma once

#include <string_view>

// True once "xboard" was read: the lines are XBoard commands from then on.
bool InXBoardMode();
void EnterXBoardMode();
// Leaves the mode and forgets the game (for a new session in tests).
void ResetXBoardMode();

// One XBoard command (blanks folded). Unknown commands are answered
// "Error (unknown command): ..."; an illegal or unreadable move "Illegal move: ...".
void HandleXBoardCommand(std::string_view line);
