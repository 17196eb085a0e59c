#include "engine/commandqueue.h"

#include <utility>

#include "engine/commandkind.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/state.h"
#include "log/format.h"
#include "log/log.h"
#include "parser/patterns.h"

namespace {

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

void RunCommandLoop(TLineReader& input) {
  TCommandQueue queue;
  std::string line;
  for (;;) {
    queue.RunReady();
    int wake = -1;
    if (!queue.Empty()) {
      wake = ThinkingThread->FinishedDescriptor();
      // Without the descriptor the queue can only wait for the answer.
      if (wake < 0) {
        StopThinking();
        continue;
      }
    }
    const TRead read = input.ReadLine(line, wake);
    if (read == TRead::Woken) {
      ThinkingThread->ClearFinished();
      continue;
    }
    if (read == TRead::Ended || !queue.Take(line)) break;
  }
  queue.Finish();
  StopEngine();
}
