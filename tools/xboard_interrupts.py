#!/usr/bin/env python3
"""How fast XBoard's protocol interrupts a think, as WinBoard's user meets it.

    python3 tools/xboard_interrupts.py [--engine build/release/orvane] [--runs 5]

orvane runs with -w under "st 10" and is sent "usermove e2e4"; 300 ms later it
gets "?" (the move now), "force" + "ping 8", "new" + "ping 9" or "quit". Then,
without "st", "time -10" after "time 300000": the clock is spent. Prints the
median and the largest milliseconds from the interrupting line to its answer
(the move, the pong, the exit), and whether a move of an ended think came.
Figures only: it fails nothing (the tests under tests/xboard/ do).
"""
import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "pylib"))

from orvane_uci import Process  # noqa: E402

CASES = [("?", "move "), ("force\nping 8", "pong 8"), ("new\nping 9", "pong 9"), ("quit", None)]


def until(proc, prefix, timeout=30):
    lines = proc.read_until(lambda line: line.startswith(prefix), timeout, prefix)
    return lines


def interrupt(engine, lines, answer):
    proc = Process([engine, "-w"])
    try:
        proc.send("xboard", "protover 2", "new", "st 10", "usermove e2e4", "ping 1")
        until(proc, "pong 1")
        time.sleep(0.3)
        sent = proc.send(*lines.split("\n"))
        if answer is None:
            proc.wait_exit(30)
            return (time.monotonic() - sent) * 1000, False
        seen = until(proc, answer)
        ms = (time.monotonic() - sent) * 1000
        late = False
        if answer.startswith("pong"):
            time.sleep(0.2)
            proc.send("ping 99")
            late = any(line.startswith("move ") for line in seen + until(proc, "pong 99"))
        return ms, late
    finally:
        proc.kill()


def spent_clock(engine):
    proc = Process([engine, "-w"])
    try:
        proc.send("xboard", "protover 2", "new", "level 0 5000 0", "time 300000", "otim 300000", "time -10", "ping 1")
        until(proc, "pong 1")
        sent = proc.send("usermove e2e4")
        until(proc, "move ")
        return (time.monotonic() - sent) * 1000
    finally:
        proc.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--engine", default="build/release/orvane")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    print(f"{'interrupt':22}{'median ms':>10}{'max ms':>8}  move of an ended think")
    for lines, answer in CASES:
        results = [interrupt(args.engine, lines, answer) for _ in range(args.runs)]
        ms = [r[0] for r in results]
        late = "yes" if any(r[1] for r in results) else "no"
        print(f"{lines.replace(chr(10), ' + '):22}{statistics.median(ms):10.0f}{max(ms):8.0f}  {late}")
    ms = [spent_clock(args.engine) for _ in range(args.runs)]
    print(f"{'time -10, usermove':22}{statistics.median(ms):10.0f}{max(ms):8.0f}")


if __name__ == "__main__":
    main()
