// Attack tests on a search node, with a shortcut for the test right after a
// move: only the lines the move opened and the piece it brought can attack.
#pragma once

#include "chess/searchnode.h"

// True when a king of the given colour is attacked by the other colour: the
// same question as InCheck on the position with that colour to move.
bool NodeKingAttacked(const TSearchNode& node, bool black);

// The same question just after the move recorded in takeBack, given that the
// king of that colour was not attacked before the move.
bool KingAttackedAfter(const TSearchNode& node, const TTakeBack& takeBack, bool black);
