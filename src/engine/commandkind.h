// How the command loop sorts a line (folded) before it handles it: which
// handler takes it, and whether it must wait for a running think.
#pragma once

#include <string_view>

#include "engine/session.h"

// Lines the position handler takes: every line beginning with "position".
bool IsPositionLine(std::string_view line);
// Lines that start a search: every line beginning with "go".
bool IsGoLine(std::string_view line);

// True when the line can be handled while a think runs, without waiting for
// its answer: its handling reads and writes nothing the thinking thread uses.
// That is "isready" and "uci" (they only answer), "ucinewgame" while the Seed
// option is 0 (there is nothing to reset between games; with a fixed seed it
// reseeds the generator and waits) and every line that is only logged: empty
// and unknown lines, "debug", "ponderhit", "register". False for "stop" and
// "quit" (they end the think and let its answer go first) and for the lines
// that change or show the game state: set-option lines, "position", "go",
// "board".
bool HandledWithoutWaiting(const TSession& session, std::string_view line);
