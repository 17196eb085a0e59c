/*
 * Collects log output in memory while a LogCapture lives; the installed sink and every reader work
 * under one mutex, and readers return copies.
 */
#include "support/log_capture.h"

#include "log/log.h"

LogCapture::LogCapture() {
  SetLogSink([this](std::string_view text, TLogTag tag) {
    std::lock_guard lock(Mutex);
    Captured.push_back({std::string(text), tag});
  });
}

// The sink's lambda captures this, so it is replaced before the object goes away.
LogCapture::~LogCapture() { SetLogSink(nullptr); }

std::vector<TLogEntry> LogCapture::Entries() const {
  std::lock_guard lock(Mutex);
  return Captured;
}

std::vector<std::string> LogCapture::Texts() const {
  std::lock_guard lock(Mutex);
  std::vector<std::string> texts;
  for (const TLogEntry& entry : Captured) texts.push_back(entry.Text);
  return texts;
}

void LogCapture::Clear() {
  std::lock_guard lock(Mutex);
  Captured.clear();
}
