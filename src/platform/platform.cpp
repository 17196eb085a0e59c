/*
 * Each function below has one body per platform, chosen by _WIN32: Windows C runtime calls there,
 * POSIX calls elsewhere, so callers use the same names on both.
 */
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

std::string_view TargetName() { return "x86_64-Windows"; }

void UseBinaryStandardStreams() {
  // Descriptors 0, 1 and 2 are standard input, output and error.
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
  _setmode(2, _O_BINARY);
}

void IgnoreBrokenPipe() {}

// Windows pipes block on a full buffer, so a write never asks to wait.
void WaitWritable(int) { Sleep(1); }

// _aligned_malloc takes the size before the alignment, the reverse of aligned_alloc, and its
// memory must go back through _aligned_free.
void* AllocateAligned(std::size_t alignment, std::size_t bytes) { return _aligned_malloc(bytes, alignment); }

void FreeAligned(void* memory) { _aligned_free(memory); }

unsigned long ProcessId() { return static_cast<unsigned long>(_getpid()); }

#else

std::string_view TargetName() { return "x86_64-Linux"; }

void UseBinaryStandardStreams() {}

// With SIGPIPE ignored, such a write returns an error with errno EPIPE.
void IgnoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }

void WaitWritable(int descriptor) {
  pollfd wait{descriptor, POLLOUT, 0};
  // A timeout of -1 waits without limit; the result is not checked, so a signal or error returns
  // early.
  poll(&wait, 1, -1);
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
