// The engine of both programs: one session, one thinking thread, and the
// dispatch of UCI and XBoard lines to their handlers. Only this object writes
// a think's answer, so a think is over before its answer goes out.
#pragma once

#include <functional>
#include <string_view>

#include "engine/session.h"
#include "engine/thinker.h"

class TEngine {
 public:
  // Logs the banner and prepares the program. answered, when given, is
  // called on the thinking thread when a think's answer is ready (the command
  // loop wakes on it and calls DeliverReady).
  TEngine(const TProgram& program, bool waitMode, bool infoMode, std::function<void()> answered = {});
  // Ends a running think: in UCI its answer still goes out, in XBoard none.
  ~TEngine();
  TEngine(const TEngine&) = delete;
  TEngine& operator=(const TEngine&) = delete;

  // One line at a time, for callers that may block (the web worker, the
  // fuzzer, tests): blanks folded, then a line that must wait for a running
  // think waits for its answer first ("stop" and "quit" end the think). A
  // think's answer goes out as soon as it is ready when this is called, or
  // at the next line that waits. False for "quit".
  bool Handle(std::string_view line);

  // The pieces the command loop (engine/commandqueue.h) takes a line with.
  // A think was started and its answer has not gone out.
  bool Thinking() { return Thinker.Outstanding(); }
  // Writes the answer of a think that has one ready; true when one went out.
  bool DeliverReady();
  // UCI's "stop": notes a stop with no think running, then EndThink.
  void Stop();
  // "stop" (UCI) or the end: ends the think and lets its answer out
  // (XBoard: ends it unanswered). Returns once no think is outstanding.
  void EndThink();
  // Waits for the think's own end (no stop) and lets its answer out.
  void FinishThink();
  // True when the folded line must wait for a running think's answer.
  bool WaitsForThink(std::string_view line) const;
  // Handles a folded line at once. An error raised by a handler is logged and
  // the command has no effect. "quit" is not handled here.
  void Execute(std::string_view line);

  const TSession& Session() const { return State; }
  TSession& Session() { return State; }

 private:
  void Dispatch(std::string_view line);
  void DispatchXBoard(std::string_view line);
  void StartThink(const TGoParams& go);
  void Deliver(const TThinkAnswer& answer);
  void CancelThink();  // ends the think; its answer is dropped
  void SendUciAnswer();

  TSession State;
  TThinker Thinker;
};
