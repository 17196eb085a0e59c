/*
 * Splits the descriptor's bytes into lines. ReadLine takes whole lines from the buffer and refills
 * it when the buffer runs dry. At the end of input it still hands back a last line that has no
 * terminator.
 */
#include "engine/input.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

bool TLineReader::Fill() {
  if (Ended) return false;
  for (;;) {
    const ssize_t n = read(Descriptor, Buffer, sizeof Buffer);
    if (n > 0) {
      Begin = 0;
      End = static_cast<std::size_t>(n);
      return true;
    }
    // A read interrupted by a signal is retried; zero (end of input) or any other failure ends the
    // reader for good.
    if (n < 0 && errno == EINTR) continue;
    Ended = true;
    return false;
  }
}

bool TLineReader::TakeBufferedLine(std::string& line) {
  while (Begin < End) {
    if (SkipLineFeed) {
      SkipLineFeed = false;
      if (Buffer[Begin] == '\n') {
        ++Begin;
        continue;
      }
    }
    Started = true;
    std::size_t i = Begin;
    while (i < End && Buffer[i] != '\n' && Buffer[i] != '\r') ++i;
    Partial.append(Buffer + Begin, i - Begin);
    if (i == End) {
      Begin = End;
      return false;
    }
    // A CR's LF may arrive with the next read, so whether to skip it is carried over in
    // SkipLineFeed.
    SkipLineFeed = Buffer[i] == '\r';
    Begin = i + 1;
    line = std::move(Partial);
    Partial.clear();
    Started = false;
    return true;
  }
  return false;
}

bool TLineReader::ReadLine(std::string& line) {
  for (;;) {
    if (TakeBufferedLine(line)) return true;
    if (Fill()) continue;
    // When Started is false no text is pending, so input ending in a terminator gives no extra
    // empty line.
    if (!Started) return false;
    line = std::move(Partial);
    Partial.clear();
    Started = false;
    return true;
  }
}
