#include "log/history.h"

TStringArray MoveHistory;
