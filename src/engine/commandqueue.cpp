#include "engine/commandqueue.h"

#include <memory>
#include <utility>

#include "engine/commandkind.h"
#include "engine/engine.h"
#include "engine/inbox.h"
#include "engine/input.h"
#include "engine/inputreader.h"
#include "engine/state.h"
#include "log/format.h"
#include "log/log.h"
#include "parser/patterns.h"

namespace {

// Without an input thread: one line at a time, as the web worker hands them.
void RunBlockingLoop(int inputDescriptor) {
  TLineReader input(inputDescriptor);
  std::string line;
  while (input.ReadLine(line) && HandleCommand(line)) {
  }
  StopEngine();
}

bool Thinking() { return ThinkingThread && ThinkingThread->Running(); }

}  // namespace

bool TCommandQueue::Take(std::string& received) {
  if (LogEnabled()) LogAppend(std::string(" -> ").append(received), TLogTag::Note);
  // In place: a position line may be megabytes long.
  FoldBlanksInPlace(received);
  std::string& line = received;
  // A think that answered while this line was on its way lets the lines
  // queued before it go first.
  RunReady();
  if (line == "quit") return false;
  if (line == "stop") {
    if (!Thinking()) LogAppend(" ** Stop: no think is running any more", TLogTag::Note);
    // Stopped, the think answers within its grace: its bestmove goes out
    // before anything read after the stop is answered.
    ThinkEvent.Signal();
    StopThinking();
    return true;
  }
  if ((Lines.empty() && !Thinking()) || HandledWithoutWaiting(line)) {
    ExecuteCommand(line);
  } else {
    LogAppend(" ** Queued until the think has answered", TLogTag::Trace);
    Lines.push_back(std::move(line));
  }
  return true;
}

void TCommandQueue::RunReady() {
  while (!Lines.empty() && !Thinking()) {
    const std::string line = std::move(Lines.front());
    Lines.pop_front();
    ExecuteCommand(line);
  }
}

void TCommandQueue::Finish() {
  ThinkEvent.Signal();
  StopThinking();
  while (!Lines.empty() && !IsGoLine(Lines.front())) {
    const std::string line = std::move(Lines.front());
    Lines.pop_front();
    ExecuteCommand(line);
  }
  if (!Lines.empty())
    LogAppend(Format(" ** %zu queued lines dropped from a go on: the input has ended", Lines.size()), TLogTag::Note);
  Lines.clear();
}

void RunCommandLoop(int inputDescriptor) {
  const auto inbox = std::make_shared<TInbox>();
  if (!StartInputReader(inputDescriptor, inbox)) {
    LogAppend(" ** No input thread: each line waits for the think before it", TLogTag::Note);
    RunBlockingLoop(inputDescriptor);
    return;
  }
  // Made now rather than at the first go, so that every think's answer is
  // posted to the inbox beside the lines.
  ThinkingThread = std::make_unique<TProcessus>([inbox] { inbox->Post({TInput::TKind::ThinkAnswered, {}}); });
  TCommandQueue queue;
  for (;;) {
    TInput input = inbox->Take();
    if (input.Kind == TInput::TKind::ThinkAnswered) {
      queue.RunReady();
    } else if (input.Kind == TInput::TKind::Ended || !queue.Take(input.Text)) {
      break;
    }
  }
  queue.Finish();
  StopEngine();
}
