#include "engine/run.h"

#include <unistd.h>

#include <cstring>

#include "engine/commandqueue.h"
#include "platform/platform.h"

int RunEngine(int argc, char** argv, const TProgram& program) {
  // A closed output is noticed by the failing write, which ends the program quietly.
  IgnoreBrokenPipe();
  UseBinaryStandardStreams();
  bool waitMode = false;
  bool infoMode = false;
  for (int i = 1; i < argc; ++i) {
    waitMode = waitMode || std::strcmp(argv[i], "-w") == 0 || std::strcmp(argv[i], "--wait") == 0;
    infoMode = infoMode || std::strcmp(argv[i], "-i") == 0 || std::strcmp(argv[i], "--info") == 0;
  }
  RunCommandLoop(STDIN_FILENO, program, waitMode, infoMode);
  return 0;
}
