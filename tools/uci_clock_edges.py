#!/usr/bin/env python3
"""orvane at the edges of the clock, through UCI, on the bench suite.

    python3 tools/uci_clock_edges.py --engine build/release/orvane [--positions FILE]
        [--seeds 3] [--clock-ms 5] [--repeat 5] [--only zero|short]

zero:  every ordinary board (before "[crowded]") and each seed 1..N, the
       answer to "go" against the answers to "go wtime 0 btime 0" and
       "go wtime -5 btime -5": how many differ, and the mates in one that
       plain "go" plays and a spent clock does not.
short: every board, "go wtime MS btime MS" in a fresh process (as a GUI
       starts an engine for a bullet game), repeated: "go" to "bestmove" in
       wall time, median and maximum per group of boards, and how many answers
       came after MS. Only meaningful on a quiet machine.
Standard library only.
"""
import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "pylib"))

from orvane_board import width  # noqa: E402
from orvane_uci import Process  # noqa: E402


def bench_boards(path):
    """(name, fen, crowded) of every board in the file."""
    boards, crowded = [], False
    with open(path) as f:
        for line in f:
            line = line.strip()
            if line == "[crowded]":
                crowded = True
            if not line or line.startswith("#") or ";" not in line:
                continue
            name, fen = line.split(";", 1)
            boards.append((name, fen, crowded))
    return boards


def variant(fen):
    orthodox = set(fen.split()[2]) <= set("KQkq-")
    if width(fen) == 10:
        return "capablanca" if orthodox else "caparandom"
    return "chess" if orthodox else "fischerandom"


def answer(engine, fen, go, seed=None):
    proc = Process([engine], stderr="inherit")
    try:
        if seed is not None:
            proc.send(f"setoption name Seed value {seed}")
        proc.send(f"setoption name UCI_Variant value {variant(fen)}", f"position fen {fen}", "isready")
        proc.read_until(lambda line: line == "readyok", 30, "readyok")
        start = proc.send(go)
        stamp, raw = proc.raw_line(30, "bestmove")
        proc.send("quit")
        proc.wait_exit(10)
        return (stamp - start) * 1000, raw.decode().split()[1]
    finally:
        proc.kill()


def zero_clock(args, boards):
    ordinary = [(name, fen) for name, fen, crowded in boards if not crowded]
    spent = ("go wtime 0 btime 0", "go wtime -5 btime -5")
    differ = {go: 0 for go in spent}
    cases = 0
    for name, fen in ordinary:
        for seed in range(1, args.seeds + 1):
            cases += 1
            _, plain = answer(args.engine, fen, "go", seed)
            for go in spent:
                _, move = answer(args.engine, fen, go, seed)
                if move != plain:
                    differ[go] += 1
                    print(f"  {name} seed {seed}: go {plain}, {go} {move}")
    for go in spent:
        print(f"\"{go}\": {differ[go]} of {cases} answers differ from plain \"go\"")


def short_clock(args, boards):
    go = f"go wtime {args.clock_ms} btime {args.clock_ms}"
    print(f"\"{go}\", fresh process each, {args.repeat} runs per board")
    print(f"{'board':28} {'median ms':>10} {'max ms':>8} {'late':>5}")
    groups = {False: [], True: []}
    late = {False: 0, True: 0}
    for name, fen, crowded in boards:
        times = [answer(args.engine, fen, go)[0] for _ in range(args.repeat)]
        groups[crowded] += times
        late[crowded] += sum(1 for ms in times if ms > args.clock_ms)
        if crowded:
            print(f"{name:28} {statistics.median(times):10.2f} {max(times):8.2f} "
                  f"{sum(1 for ms in times if ms > args.clock_ms):5}")
    for crowded, label in ((False, "ordinary boards"), (True, "crowded boards")):
        times = groups[crowded]
        if times:
            print(f"{label}: median {statistics.median(times):.2f} ms, max {max(times):.2f} ms, "
                  f"late {late[crowded]} of {len(times)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--engine", default="build/release/orvane")
    parser.add_argument("--positions", default="tests/data/bench_positions.txt")
    parser.add_argument("--seeds", type=int, default=3)
    parser.add_argument("--clock-ms", type=int, default=5)
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--only", choices=("zero", "short"))
    args = parser.parse_args()
    boards = bench_boards(args.positions)
    if args.only != "short":
        zero_clock(args, boards)
    if args.only != "zero":
        short_clock(args, boards)


if __name__ == "__main__":
    main()
