#!/usr/bin/env python3
"""A UCI compliance check of an engine started from a command line, in the
steps fastchess's `--compliance` takes (fastchess is not packaged in Debian):
the handshake, new games, and "go" with a white clock alone, a black clock
alone and clocks with increments, each answered by at least one "info" line
with a score before "bestmove", its numbers integers.

    uci_compliance.py ENGINE [ARGUMENT...]      e.g. build/release/orvane -i

Prints one line a step; exit status 0 when every step passed, 1 otherwise.
"""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "pylib"))

from orvane_uci import EngineFault, Process  # noqa: E402

TIMEOUT = 10.0
BESTMOVE = re.compile(r"bestmove [a-j](10|[1-9])[a-j](10|[1-9])[nbrqac]?( ponder \S+)?")
INTEGER_FIELDS = ("depth", "seldepth", "nodes", "nps", "time", "multipv", "hashfull", "tbhits")

# (what is checked, lines sent, the last of which is answered).
STEPS = [
    ("uci answers uciok", ["uci"], "uciok"),
    ("isready answers readyok", ["isready"], "readyok"),
    ("ucinewgame, then isready", ["ucinewgame", "isready"], "readyok"),
    ("go wtime 100 alone", ["position startpos", "go wtime 100"], "go"),
    ("go btime 100 for black", ["position startpos moves e2e4", "go btime 100"], "go"),
    ("go with increments", ["position startpos", "go wtime 100 btime 100 winc 100 binc 100"], "go"),
    ("go with increments, black", ["position startpos moves e2e4", "go wtime 100 btime 100 winc 100 binc 100"], "go"),
    ("position fen and go", ["ucinewgame", "position fen r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
                             "go wtime 1000 btime 1000 winc 10 binc 10"], "go"),
    ("isready after the games", ["isready"], "readyok"),
]


def info_faults(line):
    """What is wrong with one info line: its numbers must be integers."""
    words = line.split()
    faults = []
    for i, w in enumerate(words[:-1]):
        if w in INTEGER_FIELDS and not re.fullmatch(r"-?\d+", words[i + 1]):
            faults.append(f"{w} {words[i + 1]} is not an integer")
        if w == "score":
            kind, value = words[i + 1], words[i + 2] if i + 2 < len(words) else ""
            if kind not in ("cp", "mate") or not re.fullmatch(r"-?\d+", value):
                faults.append(f"score {kind} {value} is not an integer score")
        if w == "string":
            break
    return faults


def go_faults(lines):
    """The faults of the lines answering one go, bestmove last."""
    faults = []
    if not BESTMOVE.fullmatch(lines[-1]):
        faults.append(f"bad bestmove line {lines[-1]!r}")
    scored = [x for x in lines[:-1] if x.startswith("info") and " score " in x]
    if not scored:
        faults.append("no info line with a score before bestmove")
    for x in lines[:-1]:
        if x.startswith("info"):
            faults += info_faults(x)
    return faults


def run(argv):
    engine = Process(argv, name=os.path.basename(argv[0]))
    failed = 0
    try:
        for number, (what, lines, answer) in enumerate(STEPS, 1):
            engine.send(*lines)
            try:
                if answer == "go":
                    got = engine.read_until(lambda x: x.startswith("bestmove"), TIMEOUT, "bestmove")
                    faults = go_faults(got)
                else:
                    got = engine.read_until(lambda x, a=answer: x == a, TIMEOUT, answer)
                    faults = []
            except EngineFault as f:
                got, faults = [], [str(f)]
            failed += bool(faults)
            print(f"step {number}: {what}: {'ok' if not faults else 'FAILED'}")
            for f in faults:
                print(f"  {f}")
            if answer == "go" and got:
                print("  " + "\n  ".join(got))
        engine.send("quit")
        status = engine.wait_exit(5.0)
        ok = status == 0
        failed += not ok
        print(f"step {len(STEPS) + 1}: quit ends the engine: {'ok' if ok else f'FAILED (exit {status})'}")
    finally:
        engine.kill()
    print(f"{len(STEPS) + 1 - failed} of {len(STEPS) + 1} steps passed")
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(run(sys.argv[1:]))
