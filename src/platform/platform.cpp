#include "platform/platform.h"

#include <cerrno>
#include <cstdlib>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <malloc.h>
#include <process.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#endif

#ifdef _WIN32

namespace {

HANDLE HandleOf(int descriptor) { return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)); }

// Bytes waiting in a pipe; -1 when the descriptor is no pipe (a console, a
// file) or the writer has gone, so that a read decides.
long PipeBytes(int descriptor) {
  DWORD available = 0;
  if (!PeekNamedPipe(HandleOf(descriptor), nullptr, 0, nullptr, &available, nullptr)) return -1;
  return static_cast<long>(available);
}

}  // namespace

std::string_view TargetName() { return "x86_64-Windows"; }

void UseBinaryStandardStreams() {
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
  _setmode(2, _O_BINARY);
}

void IgnoreBrokenPipe() {}

// Windows pipes block on a full buffer, so a write never asks to wait.
void WaitWritable(int) { Sleep(1); }

bool MakeNonBlockingPipe(int descriptors[2]) {
  if (_pipe(descriptors, 4096, _O_BINARY | _O_NOINHERIT) != 0) return false;
  DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
  for (int i = 0; i < 2; ++i) SetNamedPipeHandleState(HandleOf(descriptors[i]), &mode, nullptr, nullptr);
  return true;
}

// Anonymous pipes cannot be waited on together, so both are looked at in
// turn, a millisecond apart: a think's end or a GUI's line is seen at once
// next to a move that takes milliseconds anyway.
bool WaitInputOrWake(int input, int wake) {
  for (;;) {
    if (PipeBytes(input) != 0) return true;
    if (PipeBytes(wake) > 0) return false;
    Sleep(1);
  }
}

void* AllocateAligned(std::size_t alignment, std::size_t bytes) { return _aligned_malloc(bytes, alignment); }

void FreeAligned(void* memory) { _aligned_free(memory); }

unsigned long ProcessId() { return static_cast<unsigned long>(_getpid()); }

#else

std::string_view TargetName() { return "x86_64-Linux"; }

void UseBinaryStandardStreams() {}

void IgnoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }

void WaitWritable(int descriptor) {
  pollfd wait{descriptor, POLLOUT, 0};
  poll(&wait, 1, -1);
}

bool MakeNonBlockingPipe(int descriptors[2]) { return pipe2(descriptors, O_CLOEXEC | O_NONBLOCK) == 0; }

bool WaitInputOrWake(int input, int wake) {
  pollfd watched[2] = {{input, POLLIN, 0}, {wake, POLLIN, 0}};
  for (;;) {
    const int n = poll(watched, 2, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || watched[0].revents != 0) return true;
    if (watched[1].revents != 0) return false;
  }
}

void* AllocateAligned(std::size_t alignment, std::size_t bytes) {
  void* memory = std::aligned_alloc(alignment, bytes);
#ifdef MADV_HUGEPAGE
  // Only advice: where large pages are off or short, 4 KiB pages serve.
  if (memory) madvise(memory, bytes, MADV_HUGEPAGE);
#endif
  return memory;
}

void FreeAligned(void* memory) { std::free(memory); }

unsigned long ProcessId() { return static_cast<unsigned long>(getpid()); }

#endif
