// The option table: every option once, with its type, range, default and
// what it sets in the session. It writes UCI's "option" lines and XBoard's
// "feature option" lines, and both protocols set options through it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/session.h"

// The "option" lines of the "uci" answer, for the session's program.
std::vector<std::string> UciOptionLines(const TSession& session);

// XBoard's feature lines for the options it can set ("feature option=...").
std::vector<std::string> XBoardOptionFeatures(const TSession& session);

// Sets option name (any case) of the session. word is the first word of the
// value (what the variant options read), whole all of it (what the numbers
// and checks must judge whole: "77 78" is no number). A value the option
// cannot take is logged and ignored; so is a name the program lacks.
void SetOption(TSession& session, std::string_view name, std::string_view word, std::string_view whole);

// XBoard's "option NAME=VALUE": the same, a check's value given as 0 or 1.
void SetOptionFromXBoard(TSession& session, std::string_view name, std::string_view value);

// The Seed option's effect at a new game: with a seed above 0, the generator
// starts from it again, so every game of the process starts from the same draws.
void ReseedForNewGame(TSession& session);

// "debug on" and "debug off" (any other "debug" line is logged and ignored).
void HandleDebug(TSession& session, std::string_view line);
