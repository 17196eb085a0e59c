/*
 * Runs a detached thread that posts the descriptor's lines to the inbox as Line entries, followed
 * by one Ended entry.
 */
#include "engine/inputreader.h"

#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/input.h"

namespace {

void ReadAll(int descriptor, const std::shared_ptr<TInbox>& inbox) {
  // The reader's 64 KiB buffer stays off the thread's stack.
  const auto reader = std::make_unique<TLineReader>(descriptor);
  std::string line;
  while (reader->ReadLine(line)) inbox->Post({TInput::TKind::Line, std::move(line)});
  inbox->Post({TInput::TKind::Ended, {}});
}

}  // namespace

bool StartInputReader(int descriptor, std::shared_ptr<TInbox> inbox) {
  try {
    // The lambda holds its own share of the inbox; a system_error from making the thread becomes
    // false.
    std::thread([descriptor, inbox = std::move(inbox)] { ReadAll(descriptor, inbox); }).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}
