#!/usr/bin/env bash
# Builds the web site and runs the web tests (web/test/*.test.mjs; the helpers
# in web/test/support are no tests) with node --test: the page
# driven in Debian's chromium through puppeteer-core (which never downloads a
# browser), every game checked by the native orvane-perft. Installs what is
# missing. The site goes to ORVANE_WEB_DIST (default web/dist).
set -euo pipefail
web=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$web")
export ORVANE_WEB_DIST=${ORVANE_WEB_DIST:-$web/dist}

"$root/tools/ensure-packages.sh" chromium cmake g++ make pkg-config libboost1.81-dev
command -v node >/dev/null && command -v npm >/dev/null || "$root/tools/ensure-packages.sh" nodejs npm
if [ ! -d "$web/node_modules/puppeteer-core" ] || [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
  (cd "$web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi

# The referee of the games played through the page, and the native review the
# Worker's coach is compared with.
[ -f "$root/build/release/CMakeCache.txt" ] || cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build/release" --target orvane-perft orvane-review -j"$(nproc)"

"$web/build.sh" "$ORVANE_WEB_DIST"
cd "$root"
node --test web/test/*.test.mjs
