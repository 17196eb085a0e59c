// The output channel: every line for the interface goes through Send.
#pragma once

#include <string_view>

// Appends text and one line feed to standard output, writes everything
// pending when flush is true, then hands a copy to the log (" <- " prefix; a
// text holding line feeds is logged line by line). Each call reaches the
// output whole, never mixed with another thread's text. When the reader has
// gone (the write fails), the program ends at once, quietly, with status 0.
void Send(std::string_view text, bool flush);

// Writes whatever earlier unflushed calls left pending.
void SendFlush();

// The descriptor Send writes to: standard output unless a test redirects it.
void SetSendDescriptor(int fd);
