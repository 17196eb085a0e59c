#!/usr/bin/env bash
# Serves the web site on http://localhost:PORT (default 8080), building it
# into web/dist first when it is missing or older than its sources.
set -euo pipefail
web=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$web")
port=${1:-8080}
dist=$web/dist

stale() {
  [ ! -f "$dist/.built" ] && return 0
  [ -n "$(find "$web/page" "$web/package-lock.json" "$web/build.sh" "$root/src" "$root/CMakeLists.txt" \
    "$root/cmake" $([ -d "$web/wasm" ] && echo "$web/wasm") $([ -f "$root/doc/levels.json" ] && echo "$root/doc/levels.json") -newer "$dist/.built" -print -quit 2>/dev/null)" ]
}

if stale; then
  "$web/build.sh" "$dist"
fi
exec node "$web/server.mjs" "$dist" "$port"
