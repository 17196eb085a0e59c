// Captures log entries for the lifetime of the object.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "log/log.h"

struct TLogEntry {
  std::string Text;
  TLogTag Tag;
};

// Copying is deleted because the installed sink is bound to this one object.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<TLogEntry> Entries() const;
  std::vector<std::string> Texts() const;
  void Clear();

 private:
  // Mutable so the const readers can lock it while the sink appends.
  mutable std::mutex Mutex;
  std::vector<TLogEntry> Captured;
};
