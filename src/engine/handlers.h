// The UCI commands that change the session or show it: "setoption",
// "position" and "board", and the think request a "go" (or XBoard's turn)
// hands to the thinking thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/session.h"
#include "engine/think.h"

// True when the line is a set-option command (handled); false, doing nothing, otherwise.
bool HandleSetOption(TSession& session, std::string_view line);
// Builds the game afresh; the session changes only once the FEN has loaded.
// The first move that cannot be played is dropped with every move after it.
// A line that is neither "position startpos" nor "position fen" with a FEN the
// recogniser and the FEN reader take leaves no position at all: the engine
// must never answer for a position the interface did not send.
void HandlePosition(TSession& session, std::string_view line);
// The game from fen in the session's variant; false, the game unchanged, when
// the FEN cannot be read.
bool StartGameFromFen(TSession& session, std::string_view fen);
void HandleBoard(const TSession& session);

// What a think reads, copied out of the session: the game's position and
// last moves, the clock fields, the level (by the game's variant), the random
// source and the output flags.
TThinkRequest MakeThinkRequest(const TSession& session, const TGoParams& go);

// The move-time budget of a go line, from the clock of the side to move.
std::uint32_t GoMoveTime(std::string_view line, bool blackToMove);
// How long the move choice may think at most: movetime when the line gives
// it, else the smaller of 1 s and a tenth of the clock of the side to move,
// else 1 s.
std::uint32_t GoThinkCap(std::string_view line, bool blackToMove);
