#include "engine/commandqueue.h"

#include <memory>
#include <utility>

#include "engine/commandkind.h"
#include "engine/inbox.h"
#include "engine/input.h"
#include "engine/inputreader.h"
#include "log/format.h"
#include "log/log.h"
#include "parser/patterns.h"

namespace {

// Without an input thread: one line at a time, each waiting line after the
// think's answer.
void RunBlockingLoop(int inputDescriptor, TEngine& engine) {
  TLineReader input(inputDescriptor);
  std::string line;
  while (input.ReadLine(line) && engine.Handle(line)) {
  }
}

}  // namespace

bool TCommandQueue::Take(std::string& received) {
  if (LogEnabled()) LogAppend(std::string(" -> ").append(received), TLogTag::Note);
  // In place: a position line may be megabytes long.
  FoldBlanksInPlace(received);
  std::string& line = received;
  // A think that answered while this line was on its way lets its answer and
  // the lines queued behind it go first.
  RunReady();
  if (line == "quit") return false;
  if (line == "stop" && !Engine.Session().XBoard.Active) {
    // Stopped, the think answers within its grace: its bestmove goes out
    // before anything read after the stop is answered.
    Engine.Stop();
    return true;
  }
  if ((Lines.empty() && !Engine.Thinking()) || !Engine.WaitsForThink(line)) {
    Engine.Execute(line);
  } else {
    LogAppend(" ** Queued until the think has answered", TLogTag::Trace);
    Lines.push_back(std::move(line));
  }
  return true;
}

void TCommandQueue::RunReady() {
  Engine.DeliverReady();
  while (!Lines.empty() && !Engine.Thinking()) {
    const std::string line = std::move(Lines.front());
    Lines.pop_front();
    Engine.Execute(line);
  }
}

void TCommandQueue::Finish() {
  Engine.EndThink();
  while (!Lines.empty() && !IsGoLine(Lines.front())) {
    const std::string line = std::move(Lines.front());
    Lines.pop_front();
    Engine.Execute(line);
  }
  if (!Lines.empty())
    LogAppend(Format(" ** %zu queued lines dropped from a go on: the input has ended", Lines.size()), TLogTag::Note);
  Lines.clear();
}

void RunCommandLoop(int inputDescriptor, const TProgram& program, bool waitMode, bool infoMode) {
  const auto inbox = std::make_shared<TInbox>();
  TEngine engine(program, waitMode, infoMode, [inbox] { inbox->Post({TInput::TKind::ThinkAnswered, {}}); });
  if (!StartInputReader(inputDescriptor, inbox)) {
    LogAppend(" ** No input thread: each line waits for the think before it", TLogTag::Note);
    return RunBlockingLoop(inputDescriptor, engine);
  }
  TCommandQueue queue(engine);
  for (;;) {
    TInput input = inbox->Take();
    if (input.Kind == TInput::TKind::ThinkAnswered) {
      queue.RunReady();
    } else if (input.Kind == TInput::TKind::Ended || !queue.Take(input.Text)) {
      break;
    }
  }
  queue.Finish();
}
