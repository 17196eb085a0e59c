#!/usr/bin/env bash
# Builds the Release build of orvane and orvane-random when needed, then runs
# orvane with the given arguments (for example -w). Standard output belongs to
# the UCI conversation: everything the build prints goes to standard error,
# and the build never reads standard input.
set -euo pipefail
cd "$(dirname "$0")"

{
  tools/ensure-packages.sh cmake g++ make pkg-config libgtest-dev libboost1.81-dev
  # Same build directory and settings as test.sh.
  [ -f build/release/CMakeCache.txt ] || cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
  cmake --build build/release --target orvane orvane-random -j"$(nproc)"
} </dev/null >&2

exec build/release/orvane "$@"
