// The output channel: every line for the interface goes through Send.
#pragma once

#include <string_view>

// Whether a line goes out at once (the last line of an answer) or waits for
// the next flushed one.
enum class TFlush : bool { Later = false, Now = true };

// Appends text and one line feed to standard output, writes everything
// pending when flush is Now, then hands a copy to the log (" <- " prefix; a
// text holding line feeds is logged line by line). Each call reaches the
// output whole, never mixed with another thread's text. When the reader has
// gone (the write fails), the program ends at once, quietly, with status 0.
void Send(std::string_view text, TFlush flush);

// Writes whatever earlier unflushed calls left pending.
void SendFlush();

// The descriptor Send writes to: standard output unless a test redirects it.
void SetSendDescriptor(int fd);
