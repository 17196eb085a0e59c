#!/usr/bin/env bash
# Checks a Debian package of orvane without installing it: the file list and
# control fields, the unpacked programs over a pipe, the manual page, and
# lintian when Debian offers it. Prints every finding; exits 1 on any fault.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: check-package.sh orvane_VERSION_ARCH.deb" >&2; exit 2; }
deb=$(realpath "$1")
cd "$(dirname "$0")/.."
tools/ensure-packages.sh dpkg man-db groff-base
tools/ensure-packages.sh lintian || echo "lintian is not available from Debian here: not run"

faults=0
fault() { echo "check-package: FAULT: $*"; faults=$((faults + 1)); }

# --- File list: exactly these files and links, nothing else -------------------
expected="./usr/games/orvane
./usr/games/orvane-perft
./usr/games/orvane-random
./usr/games/orvane-review
./usr/share/doc/orvane/changelog.gz
./usr/share/doc/orvane/copyright
./usr/share/man/man6/orvane-perft.6.gz -> orvane.6.gz
./usr/share/man/man6/orvane-random.6.gz -> orvane.6.gz
./usr/share/man/man6/orvane-review.6.gz -> orvane.6.gz
./usr/share/man/man6/orvane.6.gz"
listing=$(dpkg-deb -c "$deb")
echo "$listing"
actual=$(echo "$listing" | grep -v '^d' | sed -E 's/^([^ ]+ +){5}//' | sort)
[ "$actual" = "$expected" ] || fault "file list differs:
$(diff <(echo "$expected") <(echo "$actual") || true)"
echo "$listing" | grep -q '^-rwxr-xr-x root/root .* \./usr/games/orvane$' || fault "orvane is not an executable of root"

# --- Control fields ------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
echo "Depends: $(field Depends)"
version=$(field Version)
[ "$(field Package)" = orvane ] || fault "package name is not orvane"
[ "$(field Section)" = games ] || fault "section is not games"
[[ "$(field Depends)" == *libstdc++6* ]] || fault "Depends does not name the C++ library"
[ -n "$(field Maintainer)" ] || fault "no maintainer"
[ "$(field Description | wc -l)" -gt 3 ] || fault "no long description"
[[ "$(basename "$deb")" == "orvane_${version}_$(field Architecture).deb" ]] || fault "file name does not match"

# --- The unpacked programs ---------------------------------------------------------
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
for program in orvane orvane-random; do
  status=0
  answer=$(printf 'uci\nisready\nposition startpos moves e2e4\ngo movetime 10\nquit\n' |
           timeout 20 "$root/usr/games/$program") || status=$?
  [ "$status" -eq 0 ] || fault "$program ended with status $status"
  grep -qx uciok <<<"$answer" || fault "$program did not answer uci with uciok"
  grep -qx 'bestmove [a-j][1-8][a-j][1-8]' <<<"$answer" || fault "$program did not answer go with a move"
done
nodes=$("$root/usr/games/orvane-perft" 3 startpos 2>/dev/null | tail -1) || true
[ "$nodes" = "Nodes searched: 8902" ] || fault "orvane-perft 3 startpos printed [$nodes]"
review=$(printf '1. f3 e5 2. g4 Qh4# 0-1\n' | "$root/usr/games/orvane-review" 2>&1) || fault "orvane-review failed: $review"
grep -qF '2. g4 $4' <<<"$review" || fault "orvane-review did not mark 2. g4 as a blunder: $review"

# --- Manual page and its links: no warnings; the version of the package ----------
for page in orvane orvane-random orvane-perft orvane-review; do
  if ! warnings=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/$page.6.gz" 2>&1 >/dev/null); then
    fault "man cannot show $page: $warnings"
  elif [ -n "$warnings" ]; then
    fault "man $page warns: $warnings"
  fi
done
zcat "$root/usr/share/man/man6/orvane.6.gz" | grep -q "^\.TH .*\"Orvane $version\"" ||
  fault "the manual page is not of version $version"
zcat "$root/usr/share/doc/orvane/changelog.gz" | head -1 | grep -qF "orvane ($version)" ||
  fault "the changelog's last entry is not of version $version"

# --- lintian: errors fail, everything else is shown ---------------------------------
if command -v lintian >/dev/null; then
  as_root=()
  [ "$(id -u)" -ne 0 ] || as_root=(--allow-root)
  status=0
  lintian "${as_root[@]}" --display-info --fail-on error "$deb" || status=$?
  [ "$status" -eq 0 ] || fault "lintian reports errors (status $status)"
  echo "lintian: done (status $status)"
fi

if [ "$faults" -ne 0 ]; then
  echo "check-package: $faults fault(s) in $deb"
  exit 1
fi
echo "check-package: $deb is fine"
