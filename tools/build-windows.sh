#!/usr/bin/env bash
# Cross-compiles orvane.exe, orvane-random.exe, orvane-perft.exe and
# orvane-review.exe for 64-bit Windows with Debian's MinGW-w64 (posix-threads
# g++, statically linked: no DLL needed) from the same sources as the Linux
# build, and packs them with the README, the licence and WINDOWS.txt into
# DIR/orvane-VERSION-windows-x86_64.zip (DIR: build/windows by default).
# Installs what is missing with apt. Prints the zip's path on standard output,
# everything else on standard error.
#   tools/build-windows.sh [DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/windows}
{
  "$root/tools/ensure-packages.sh" cmake make g++-mingw-w64-x86-64-posix libboost1.81-dev zip
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DORVANE_TESTS=OFF
  cmake --build "$build" -j"$(nproc)" --target orvane orvane-random orvane-perft orvane-review
} </dev/null >&2
build=$(cd "$build" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=orvane-$version-windows-x86_64
stage=$build/zip/$name
rm -rf "$build/zip"
mkdir -p "$stage"
cp "$build/orvane.exe" "$build/orvane-random.exe" "$build/tools/orvane-perft.exe" "$build/tools/orvane-review.exe" \
  "$stage/"
x86_64-w64-mingw32-strip "$stage"/*.exe
# Text files with CR LF, so that Notepad shows their lines.
sed 's/$/\r/' "$root/README.md" >"$stage/README.md"
sed 's/$/\r/' "$root/LICENSE" >"$stage/LICENSE.txt"
sed -e "s/@VERSION@/$version/" -e 's/$/\r/' "$root/package/windows/WINDOWS.txt" >"$stage/WINDOWS.txt"
# Fixed times and order, so that two builds of the same sources give the same zip.
find "$stage" -exec touch -d "2000-01-01 00:00:00 UTC" {} +
rm -f "$build/$name.zip"
(cd "$build/zip" && find "$name" -type f | LC_ALL=C sort | zip -X -q -@ "$build/$name.zip")
echo "$build/$name.zip"
