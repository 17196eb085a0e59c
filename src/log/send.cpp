#include "log/send.h"

#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <vector>

#include "log/log.h"
#include "platform/platform.h"

namespace {

std::mutex OutputMutex;
std::string Pending;  // guarded by OutputMutex
int Descriptor = STDOUT_FILENO;

// Writes all of Pending. A reader that closed its end leaves nobody to talk
// to: end the process without running destructors under the other thread.
void WritePending() {
  std::size_t done = 0;
  while (done < Pending.size()) {
    const ssize_t n = write(Descriptor, Pending.data() + done, Pending.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      WaitWritable(Descriptor);
    } else {
      _exit(0);
    }
  }
  Pending.clear();
}

// Lines end at LF, CR or CRLF; a break at the very end opens no further line.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.emplace_back(text.substr(begin, i - begin));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    begin = i + 1;
  }
  if (begin < text.size()) lines.emplace_back(text.substr(begin));
  return lines;
}

}  // namespace

void Send(std::string_view text, TFlush flush) {
  {
    std::lock_guard lock(OutputMutex);
    Pending.append(text);
    Pending.push_back('\n');
    if (flush == TFlush::Now) WritePending();
  }
  if (!LogEnabled()) return;
  if (text.find('\n') != std::string_view::npos) {
    LogAppendLines(SplitLines(text), " <- ", TLogTag::Note);
  } else {
    LogAppend(std::string(" <- ").append(text), TLogTag::Note);
  }
}

void SendFlush() {
  std::lock_guard lock(OutputMutex);
  WritePending();
}

void SetSendDescriptor(int fd) {
  std::lock_guard lock(OutputMutex);
  Descriptor = fd;
}
