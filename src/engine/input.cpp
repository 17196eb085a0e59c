#include "engine/input.h"

#include <unistd.h>

#include <cerrno>

bool TLineReader::Fill() {
  if (Ended) return false;
  for (;;) {
    const ssize_t n = read(Descriptor, Buffer, sizeof Buffer);
    if (n > 0) {
      Begin = 0;
      End = static_cast<std::size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    Ended = true;
    return false;
  }
}

bool TLineReader::ReadLine(std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    if (Begin == End && !Fill()) return any;
    if (SkipLineFeed) {
      SkipLineFeed = false;
      if (Buffer[Begin] == '\n') {
        ++Begin;
        continue;
      }
    }
    any = true;
    std::size_t i = Begin;
    while (i < End && Buffer[i] != '\n' && Buffer[i] != '\r') ++i;
    line.append(Buffer + Begin, i - Begin);
    if (i < End) {
      SkipLineFeed = Buffer[i] == '\r';
      Begin = i + 1;
      return true;
    }
    Begin = End;
  }
}
