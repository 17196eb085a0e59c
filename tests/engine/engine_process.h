// A built engine program run as a child process over pipes, for end-to-end tests.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

// Generous: a hang fails the test instead of blocking CI; a slow sanitizer
// build still passes.
constexpr double ReadTimeoutSeconds = 60.0;

inline std::string ProgramPath(const std::string& name) { return std::string(ORVANE_BIN_DIR) + "/" + name; }

class TEngineProcess {
 public:
  using Clock = std::chrono::steady_clock;

  explicit TEngineProcess(const std::string& program, const std::vector<std::string>& args = {}) {
    std::signal(SIGPIPE, SIG_IGN);  // a child that is gone must not end the test binary
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<std::string> words{ProgramPath(program)};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (posix_spawn(&Pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) Pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    Input = in[1];
    Output = out[0];
  }

  ~TEngineProcess() {
    CloseInput();
    CloseOutput();
    if (Pid > 0 && !Reaped) {
      kill(Pid, SIGKILL);
      waitpid(Pid, nullptr, 0);
    }
  }

  TEngineProcess(const TEngineProcess&) = delete;
  TEngineProcess& operator=(const TEngineProcess&) = delete;

  bool Started() const { return Pid > 0; }

  // Writes raw bytes; false when the child no longer reads.
  bool Write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = write(Input, bytes.data(), bytes.size());
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
  bool Line(std::string_view line) { return Write(std::string(line) + "\n"); }

  void CloseInput() {
    if (Input >= 0) close(Input);
    Input = -1;
  }
  void CloseOutput() {
    if (Output >= 0) close(Output);
    Output = -1;
  }

  // The next whole line (without its LF), or nothing at the end of output or
  // after the time-out.
  std::optional<std::string> ReadLine(double timeoutSeconds = ReadTimeoutSeconds) {
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
    for (;;) {
      const std::size_t end = Buffer.find('\n');
      if (end != std::string::npos) {
        std::string line = Buffer.substr(0, end);
        Buffer.erase(0, end + 1);
        return line;
      }
      if (!Fill(deadline)) return std::nullopt;
    }
  }

  // Every byte until the child closes its output.
  std::string ReadAll(double timeoutSeconds = ReadTimeoutSeconds) {
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
    while (Fill(deadline)) {
    }
    std::string all;
    all.swap(Buffer);
    return all;
  }

  // Bytes that arrive within the given time, without waiting for more.
  std::string ReadFor(double seconds) {
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Fill(deadline)) {
    }
    std::string all;
    all.swap(Buffer);
    return all;
  }

  // The exit status as waitpid gives it, or nothing after the time-out.
  std::optional<int> Wait(double timeoutSeconds = ReadTimeoutSeconds) {
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
    for (;;) {
      int status = 0;
      const pid_t r = waitpid(Pid, &status, WNOHANG);
      if (r == Pid) {
        Reaped = true;
        return status;
      }
      if (r < 0 || Clock::now() >= deadline) return std::nullopt;
      usleep(2000);
    }
  }

  pid_t Id() const { return Pid; }

 private:
  bool Fill(Clock::time_point deadline) {
    if (Output < 0) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd ready{Output, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left)) <= 0) return false;
    char chunk[65536];
    const ssize_t n = read(Output, chunk, sizeof chunk);
    if (n <= 0) return false;
    Buffer.append(chunk, static_cast<std::size_t>(n));
    return true;
  }

  pid_t Pid = -1;
  int Input = -1;
  int Output = -1;
  bool Reaped = false;
  std::string Buffer;
};
