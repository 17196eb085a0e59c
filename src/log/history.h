// The move strings of the last accepted "position" command, as received.
#pragma once

#include "chess/board.h"

extern TStringArray MoveHistory;
