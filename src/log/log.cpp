/*
 * Holds at most one sink behind a mutex, with an atomic flag mirroring whether one is set so
 * LogEnabled needs no lock; appends return early on the flag, then recheck the sink under the lock
 * before calling it.
 */
#include "log/log.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex SinkMutex;
TLogSink Sink;  // guarded by SinkMutex
std::atomic<bool> SinkInstalled{false};

}  // namespace

bool LogEnabled() { return SinkInstalled.load(std::memory_order_relaxed); }

void SetLogSink(TLogSink sink) {
  std::lock_guard lock(SinkMutex);
  Sink = std::move(sink);
  SinkInstalled.store(static_cast<bool>(Sink), std::memory_order_relaxed);
}

void LogAppend(std::string_view text, TLogTag tag) {
  if (!LogEnabled()) return;
  std::lock_guard lock(SinkMutex);
  if (Sink) Sink(text, tag);
}

void LogAppendLines(const std::vector<std::string>& lines, std::string_view prefix, TLogTag tag) {
  if (!LogEnabled()) return;
  std::lock_guard lock(SinkMutex);
  if (!Sink) return;
  for (const std::string& line : lines) Sink(std::string(prefix) + line, tag);
}
