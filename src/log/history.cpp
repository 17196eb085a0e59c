/*
 * Defines the single move list that history.h declares for other files.
 */
#include "log/history.h"

std::vector<std::string> MoveHistory;
