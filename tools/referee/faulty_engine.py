#!/usr/bin/env python3
"""A misbehaving UCI engine for checking that the referee notices faults.

    faulty_engine.py FAULT FSF_PATH [anything...]

It relays to fairy-stockfish and trims its output to what our programs write
(no banner, no info lines, no ponder move), so it plays legal, clean chess
at depth 1 until the third "go", where it commits FAULT:
    illegal    answers a move that is not legal
    malformed  writes an info line before its move
    crash      exits without answering
    stall      never answers
    badexit    behaves, but ends with exit status 3 after quit
    none       behaves throughout (and plays the same game every time)
"""

import subprocess
import sys
import threading

fault, fsf = sys.argv[1], sys.argv[2]
child = subprocess.Popen([fsf], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)


def relay():
    for line in child.stdout:
        line = line.rstrip("\n")
        if line.startswith(("info", "Fairy-Stockfish", "Unknown command")) or not line:
            continue
        if line.startswith("bestmove"):
            line = " ".join(line.split()[:2])
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


threading.Thread(target=relay, daemon=True).start()
goes = 0
for line in sys.stdin:
    line = line.rstrip("\n")
    if line.startswith("go"):
        goes += 1
        if goes == 3:
            if fault == "illegal":
                print("bestmove a1a1", flush=True)
                continue
            if fault == "malformed":
                print("info depth 1", flush=True)
            if fault == "crash":
                child.kill()
                sys.exit(0)
            if fault == "stall":
                continue
        line = "go depth 1"   # whatever the clock says: keep the check quick
    child.stdin.write(line + "\n")
    child.stdin.flush()
    if line == "quit":
        child.wait()
        sys.exit(3 if fault == "badexit" else 0)
