#!/usr/bin/env bash
# Takes the README's picture of XBoard playing Gothic chess under Xvfb:
# orvane (speaking XBoard's protocol itself) against orvane-random (through
# Debian's uci2wb), the screen grabbed a few seconds into the game.
#   tools/xboard-screenshot.sh [BUILD_DIR] [OUT.png] [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
out=${2:-$root/doc/xboard-gothic.png}
seconds=${3:-4}
"$root/tools/ensure-packages.sh" xboard uci2wb xvfb xauth x11-apps imagemagick

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
HOME=$work xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  /usr/games/xboard -variant gothic -size Medium -mode TwoMachines -tc 5 -inc 2 \
    -fcp "$1/orvane" -fd "$2" -scp "/usr/games/uci2wb $1/orvane-random" -sd "$2" \
    -debug -debugfile "$2/xboard.log" >"$2/xboard.out" 2>&1 &
  sleep "$3"
  xwd -root -silent >"$2/screen.xwd"
  kill %1' _ "$build" "$work" "$seconds"
# The XBoard window sits at the top left corner of the screen.
convert "xwd:$work/screen.xwd" -trim +repage "$out"
if grep -E "<first : (Illegal|Error)" "$work/xboard.log"; then
  echo "orvane answered XBoard with an error (above)" >&2
  exit 1
fi
echo "XBoard screenshot written to $out"
