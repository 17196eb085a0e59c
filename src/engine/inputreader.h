// The thread that reads the command lines: it blocks on the input descriptor
// and posts each whole line to an inbox, then Ended once the input has ended
// or failed. Blocking reads work alike on every platform's pipes, consoles
// and files, so the command loop needs no platform's way of waiting on two
// sources at once.
#pragma once

#include <memory>

#include "engine/inbox.h"

// Starts the reader on descriptor and lets it run on its own: it keeps the
// inbox alive while it runs, and ends after posting Ended. A process that
// ends before its input does leaves it blocked in its read, which is harmless.
// False when the system refuses a thread (nothing will be posted).
bool StartInputReader(int descriptor, std::shared_ptr<TInbox> inbox);
