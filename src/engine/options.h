// The options beyond the variant and the seed: the strength options of
// orvane (Skill Level, UCI_LimitStrength, UCI_Elo) and Info, which both
// programs offer. They run on the main thread while no think runs.
#pragma once

#include <string_view>

// The "option" lines of the "uci" answer for these options, for program.
void SendMoreOptionLines(bool hasLevels);

// Handles one of these options (name lower-cased); false when name is none
// of them (or a strength option and the program has no levels). A value
// the option cannot take (a spin's non-number or a number out of its range,
// a check's word other than true or false) is logged and ignored.
bool SetMoreOption(std::string_view name, std::string_view value, bool hasLevels);

// "debug on" and "debug off" (any other "debug" line is logged and
// ignored). Safe while a think runs: only the next "go" reads the flag.
void HandleDebug(std::string_view line);
