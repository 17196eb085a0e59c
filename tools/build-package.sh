#!/usr/bin/env bash
# Builds the Debian package orvane_<version>_<arch>.deb from the Release build
# (build/release, or the build folder given) and prints the package's path.
# Everything else it prints goes to standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}

{
  tools/ensure-packages.sh cmake g++ make pkg-config libgtest-dev libboost1.81-dev dpkg-dev file
  # Same build directory and settings as run.sh and test.sh.
  [ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release
  cmake --build "$build" -j"$(nproc)"
  (cd "$build" && cpack -G DEB)
} </dev/null >&2

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$build/orvane_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "build-package: $deb was not made" >&2; exit 1; }
echo "$deb"
