// The two programs, as the command loop runs them.
#pragma once

#include "engine/session.h"

// orvane: the search, or the levelled draw below Skill Level 20.
extern const TProgram OrvaneProgram;
// orvane-random: a legal move drawn at random; no strength options.
extern const TProgram OrvaneRandomProgram;
