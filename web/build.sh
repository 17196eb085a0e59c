#!/usr/bin/env bash
# Builds the static web site into DIR (default web/dist): index.html, the
# page's modules, style and pieces, chessgroundx (bundled into one module),
# the engines' Worker entries orvane.js and orvane-random.js with their .wasm (built by
# web/wasm/build.sh), the web app manifest with its icons, and the service
# worker that keeps the site for offline play. Installs what is missing (Debian packages with apt, the
# page's npm packages with npm ci), like run.sh; everything it prints goes to
# standard error.
#
# ORVANE_WASM_PREBUILT=DIR copies the four engine files from DIR instead of
# building them (for working on the page alone).
set -euo pipefail
web=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$web")
out=${1:-$web/dist}

{
  command -v node >/dev/null && command -v npm >/dev/null || "$root/tools/ensure-packages.sh" nodejs npm
  # npm ci again whenever the lock file changed since the last install.
  if [ ! -d "$web/node_modules/chessgroundx" ] || [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
    (cd "$web" && npm ci --omit=dev --no-audit --no-fund)
  fi

  mkdir -p "$out"
  out=$(cd "$out" && pwd)
  if [ -n "${ORVANE_WASM_PREBUILT:-}" ]; then
    for file in orvane.js orvane.wasm orvane-random.js orvane-random.wasm; do
      cp "$ORVANE_WASM_PREBUILT/$file" "$out/"
    done
  else
    "$web/wasm/build.sh" "$out"
  fi

  cp "$web"/page/index.html "$web"/page/style.css "$web"/page/*.js "$out/"
  # The page speaks to the engine through the orvane package's client.
  cp "$web/engine/engine.mjs" "$out/orvane-client.mjs"
  cp "$web"/page/offline/sw.js "$web"/page/offline/manifest.webmanifest "$out/"
  node "$web/page/offline/icons.mjs" "$out"
  rm -f "$out/levels.json"  # the level figures come from the engine now
  node "$web/page/pieces/draw.mjs" "$out/pieces"
  # chessgroundx's modules as one (readable, not minified): a page load
  # fetches one file instead of a waterfall of seventeen, and the main thread
  # is free sooner to take the engine's first answer. Its premove geometry
  # goes along, for the 10-file boards' premoves.
  vendor=$out/vendor/chessgroundx
  rm -rf "$vendor"
  mkdir -p "$vendor/assets"
  # (The entry comes on standard input, its imports resolved from the package's folder.)
  printf '%s\n' "export {Chessground} from './chessground.js';" "export {premove} from './premove.js';" |
  (cd "$web/node_modules/chessgroundx" && "$web/node_modules/.bin/esbuild" --bundle --format=esm \
    --sourcefile=chessgroundx.js \
    --log-level=warning --legal-comments=inline \
    --banner:js="// chessgroundx $(node -p "require('$web/node_modules/chessgroundx/package.json').version"), GPL-3.0 (see LICENSE): its ES modules bundled into one by esbuild." \
    --outfile="$vendor/chessground.js")
  cp "$web"/node_modules/chessgroundx/LICENSE "$vendor/"
  cp "$web"/node_modules/chessgroundx/assets/chessground.base.css "$vendor/assets/"
  node "$web/page/offline/stamp.mjs" "$out"
  touch "$out/.built"
  echo "Web site written to $out"
} </dev/null >&2
