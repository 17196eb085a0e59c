// The move strings of the last accepted "position" command, as received.
#pragma once

#include <string>
#include <vector>

extern std::vector<std::string> MoveHistory;
