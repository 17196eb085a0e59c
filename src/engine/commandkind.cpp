#include "engine/commandkind.h"

#include <string>

#include "parser/patterns.h"

bool IsPositionLine(std::string_view line) { return line.starts_with("position"); }

bool IsGoLine(std::string_view line) { return line.starts_with("go"); }

bool HandledWithoutWaiting(const TSession& session, std::string_view line) {
  if (line == "isready" || line == "uci") return true;
  // A fixed seed makes a new game reseed the generator the think draws from.
  if (line == "ucinewgame") return session.Options.Seed == 0;
  if (line == "stop" || line == "quit" || line == "board") return false;
  // Position and go lines wait whatever they hold; the set-option pattern is
  // searched only in the other lines (a line holding it is one, whatever it
  // begins with), so a long move list is not scanned for it twice.
  if (IsPositionLine(line) || IsGoLine(line)) return false;
  std::string name, value;
  return !ParseSetOption(line, name, value);
}
