// The commands that change the game state or start a search: "setoption",
// "ucinewgame", "position", "go" and "board". They run on the main thread
// while no think runs.
#pragma once

#include <cstdint>
#include <string_view>

// True when the line is a set-option command (handled); false, doing nothing, otherwise.
bool HandleSetOption(std::string_view line);
// Loads the position on a copy; the state changes only once the FEN has loaded.
// The first move that cannot be played is dropped with every move after it.
// A line that is neither "position startpos" nor "position fen" with a FEN the
// recogniser and LoadFEN take leaves no position at all (ClearPosition): the
// engine must never answer for a position the interface did not send.
void HandlePosition(std::string_view line);
// Goes back to the state before the first "position" command, logging why:
// "go" answers 0000 and "board" shows the empty frame until the next position.
void ClearPosition(std::string_view reason);
// Sets the move-time budget and starts a think on the thinking thread.
void HandleGo(std::string_view line);
// The budget, the cap and the clock fields of a go line, for the next think;
// resets the think event.
void SetGoLimits(std::string_view line);
void HandleBoard();

// "ucinewgame": with a Seed option above 0, reseeds the generator with it, so
// that every game of the process starts from the same draws.
void HandleNewGame();

// The Seed option: a decimal number from 0 to MaxSeed, else logged and
// ignored. Above 0 it reseeds the generator at once (and at every new game);
// going back to 0 draws a fresh seed, as at start-up.
void SetSeedOption(std::string_view value);

// One of the check options: "true" in any case selects variantName; any other
// value returns to "chess" when variantName is the current variant.
void SetVariantOption(std::string_view variantName, std::string_view value);

// The move-time budget of a go line, from the clock of the side to move.
std::uint32_t GoMoveTime(std::string_view line, bool blackToMove);

// How long the move choice may think at most: movetime when the line gives
// it, else the smaller of 1 s and a tenth of the clock of the side to move,
// else 1 s.
std::uint32_t GoThinkCap(std::string_view line, bool blackToMove);
