#!/usr/bin/env python3
"""Checks the referee itself, without our engines.

    selftest.py [FSF_PATH]

1. The referee's legal-move list uses each variant's castling notation.
2. fairy-stockfish against itself in all five variants (in both of its
   castling notations) gives a clean round.
3. Each fault of faulty_engine.py is caught and fails the round.
4. Engines that repeat their games are caught in a round of fresh processes.
"""

import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.join(HERE, "..", "pylib")]

from orvane_games import Judge    # noqa: E402
from positions import VARIANTS    # noqa: E402

FSF = sys.argv[1] if len(sys.argv) > 1 else "/usr/games/fairy-stockfish"
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


def castling_notation():
    judge = Judge(FSF)
    cases = [
        # variant, start, moves, castling that must be offered, forms that must not
        ("chess", "startpos", "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5".split(), {"e1g1"}, {"e1h1"}),
        ("capablanca", "startpos", "h1i3 h8i6 h2h3 h7h6 g1h2 g8h7 i1j3 i8j6".split(),
         {"f1i1"}, {"f1j1"}),
        ("gothic", "startpos", "i1j3 i8j6 i2i3 i7i6 h1i2 h8i7 g1h3 g8h6".split(),
         {"f1i1"}, {"f1j1"}),
        ("fischerandom", "fen rk4r1/pppppppp/8/8/8/8/PPPPPPPP/RK4R1 w GAga - 0 1",
         [], {"b1a1", "b1g1"}, set()),
        ("caparandom", "fen r1k6r/pppppppppp/10/10/10/10/PPPPPPPPPP/R1K6R w JAja - 0 1",
         [], {"c1a1", "c1j1"}, {"c1i1"}),
    ]
    for name, start, moves, offered, absent in cases:
        judge.configure(VARIANTS[name])
        pos = judge.position(start, moves)
        legal = set(pos.legal)
        check(offered <= legal and not (absent & legal) and len(legal) > 15,
              f"referee castling notation in {name}: offers {sorted(offered)}")
    judge.close()


def round_(extra, pairings):
    with tempfile.TemporaryDirectory() as tmp:
        summary = os.path.join(tmp, "summary.json")
        cmd = [sys.executable, os.path.join(HERE, "referee.py"), "--fsf", FSF, "--quiet",
               "--seed", "selftest", "--pairings", pairings, "--summary-json", summary] + extra
        proc = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
        if not os.path.exists(summary):
            print(proc.stdout, proc.stderr)
            return proc.returncode, {}
        with open(summary) as f:
            return proc.returncode, json.load(f)


def main():
    castling_notation()

    code, s = round_(["--games", "2", "--max-plies", "100"], "fsf-fsf")
    check(code == 0 and s.get("games") == 10 and not any(s[k] for k in
          ("illegal", "malformed", "crash", "stall")), "clean fairy-stockfish round passes")

    faulty = os.path.join(HERE, "faulty_engine.py")
    for fault, kind in [("illegal", "illegal"), ("malformed", "malformed"), ("crash", "crash"),
                        ("stall", "stall"), ("badexit", "crash")]:
        engine = f"{sys.executable} {faulty} {fault} {FSF}"
        code, s = round_(["--orvane", engine, "--variants", "chess", "--games", "1",
                          "--max-plies", "12", "--move-timeout", "2"], "orvane-fsf")
        check(code == 1 and s.get(kind, 0) >= 1, f"faulty engine ({fault}) is caught as {kind}")

    # Engines that play the same game every time: fresh processes per game
    # must show the repeats and fail the round. No wait mode, so that no
    # "stop" cuts a search short and changes its move.
    same = f"{sys.executable} {faulty} none {FSF}"
    code, s = round_(["--orvane", same, "--random", same, "--variants", "chess", "--games", "3",
                      "--max-plies", "16", "--fresh", "--wait-share", "0"], "orvane-random")
    check(code == 1 and s.get("duplicate", 0) == 2, "repeated games are caught with fresh processes")

    print(f"{len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
