// What Linux and Windows do differently, in one place: the standard streams,
// a reader that has gone, aligned memory, the process id. Everything else builds from the same sources on both.
#pragma once

#include <cstddef>
#include <string_view>

// The printf dialect of the C library: on Windows MinGW's own C99 one
// (__USE_MINGW_ANSI_STDIO, set by the build), which knows %zu and %lld.
#ifdef __MINGW32__
#define OrvanePrintfFormat __MINGW_PRINTF_FORMAT
#else
#define OrvanePrintfFormat printf
#endif

// "x86_64-Linux" or "x86_64-Windows", for the start-up banner.
std::string_view TargetName();

// Standard input and output carry bytes as they are: on Windows no CR LF
// translation and no end of input at Ctrl-Z, so that the output is the Linux
// one byte for byte and a GUI's CR LF lines reach the line reader whole.
void UseBinaryStandardStreams();

// A write to a reader that has gone fails (and the program ends quietly)
// instead of killing the process with SIGPIPE. Nothing to do on Windows.
void IgnoreBrokenPipe();

// Waits until descriptor can take more output, after a write that would have
// blocked (non-blocking descriptors exist only on Linux).
void WaitWritable(int descriptor);

// bytes of memory aligned to alignment (bytes a multiple of it), asked for in
// large pages where the system offers them; nullptr when none could be had.
// Freed with FreeAligned only.
void* AllocateAligned(std::size_t alignment, std::size_t bytes);
void FreeAligned(void* memory);

// The process id, for seeds.
unsigned long ProcessId();
