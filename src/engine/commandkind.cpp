#include "engine/commandkind.h"

#include <string>

#include "engine/state.h"
#include "parser/patterns.h"

bool IsPositionLine(std::string_view line) { return line.starts_with("position"); }

bool IsGoLine(std::string_view line) { return line.starts_with("go"); }

bool HandledWithoutWaiting(std::string_view line) {
  if (line == "isready" || line == "uci") return true;
  // A fixed seed makes a new game reseed the generator the think draws from.
  if (line == "ucinewgame") return SeedOption == 0;
  if (line == "stop" || line == "quit" || line == "board") return false;
  // The set-option test comes first in the dispatch: a line holding the
  // pattern is one, whatever it begins with.
  std::string name, value;
  if (ParseSetOption(line, name, value)) return false;
  return !IsPositionLine(line) && !IsGoLine(line);
}
