#!/usr/bin/env bash
# Installs what is missing, builds a Release and a sanitizer build, runs every test on both.
set -euo pipefail
cd "$(dirname "$0")"

tools/ensure-packages.sh cmake g++ make pkg-config libgtest-dev libboost1.81-dev python3 python3-matplotlib fairy-stockfish \
  uci2wb \
  clang libclang-rt-14-dev

jobs=$(nproc)
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j"$jobs"
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_SANITIZE=ON
cmake --build build/sanitize -j"$jobs"

ctest --test-dir build/release --output-on-failure -j"$jobs"
ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

# Debian package of the Release build, checked without installing it.
deb=$(tools/build-package.sh build/release)
tools/check-package.sh "$deb"

# --- Bad input and fuzzing ---------------------------------------------------
# ThreadSanitizer build of the two programs; the end-to-end tests (hostile
# lines, isready/go/stop stress) run against it, and any report fails them.
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_TSAN=ON
cmake --build build/tsan -j"$jobs" --target orvane orvane-random
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir build/tsan --output-on-failure -j"$jobs" -L '^e2e$'
# libFuzzer targets (clang): replay of the seeds and kept inputs, then a
# bounded run of each target (ORVANE_FUZZ_SECONDS, 60 by default).
cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_TESTS=OFF \
  -DORVANE_FUZZ=ON
cmake --build build/fuzz -j"$jobs" --target fuzz_fen_moves fuzz_commands fuzz_rules_query
ctest --test-dir build/fuzz/fuzz --output-on-failure -j"$jobs" -L '^fuzz$'

# --- Web edition ---------------------------------------------------------------
# The WebAssembly build of both programs and the page, driven in Debian's
# chromium: Worker transcripts against the native programs, games through the
# page checked by the native orvane-perft.
web/test.sh

# --- Windows build -------------------------------------------------------------
# orvane.exe and the others cross-compiled with MinGW-w64 and zipped, then run
# under Debian's Wine: UCI and XBoard transcripts equal to the native ones
# (CR LF input too) and a referee match per variant against fairy-stockfish.
zip=$(tools/build-windows.sh build/windows)
echo "Windows zip: $zip ($(stat -c %s "$zip") bytes)"
tools/ensure-packages.sh wine64 wine
python3 tests/windows/wine_test.py --native build/release/orvane --windows build/windows/orvane.exe
