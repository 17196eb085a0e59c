#!/usr/bin/env bash
# Builds the WebAssembly edition of orvane and orvane-random with Debian's
# emscripten and writes orvane.js, orvane.wasm, orvane-random.js and
# orvane-random.wasm (and the ES modules orvane.mjs, orvane-random.mjs) into
# OUTDIR (default web/dist). Installs what is missing
# with apt; downloads nothing else.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/web/dist}
mkdir -p "$out"
out=$(cd "$out" && pwd)

"$root/tools/ensure-packages.sh" cmake make emscripten libboost1.81-dev nodejs
# emcc's JavaScript passes need acorn, which Debian installs as a node module.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

build=$root/build/wasm
[ -f "$build/CMakeCache.txt" ] ||
  emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVANE_TESTS=OFF
cmake --build "$build" -j"$(nproc)" --target orvane-web orvane-random-web
for name in orvane orvane-random; do
  cp "$build/web/$name.js" "$build/web/$name.mjs" "$build/web/$name.wasm" "$out/"
done
echo "WebAssembly engines written to $out"
