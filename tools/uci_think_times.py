#!/usr/bin/env python3
"""Times orvane through UCI: "go" to "bestmove" on each crowded board of the
bench suite, and "stop" (or "quit") to "bestmove" during a long think.

    python3 tools/uci_think_times.py --engine build/release/orvane [--positions FILE] [--repeat N]

Wall-clock times, as a GUI sees them; standard library only.
"""
import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "pylib"))

from orvane_board import width  # noqa: E402
from orvane_uci import EngineFault, Process  # noqa: E402


def crowded_boards(path):
    boards, crowded = [], False
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if line == "[crowded]":
                crowded = True
            if not crowded or not line or line.startswith("#") or ";" not in line:
                continue
            name, fen = line.split(";", 1)
            boards.append((name, fen))
    return boards


class Engine(Process):
    def __init__(self, path):
        super().__init__([path], stderr="inherit")

    def read_line(self, timeout):
        """The next line, or None when none comes in time or the engine ended."""
        try:
            return self.line(timeout)
        except EngineFault:
            return None

    def close(self):
        try:
            self.send("quit")
        except EngineFault:
            pass
        self.close_input(10)
        return self.wait_exit(10)


def position(engine, fen):
    engine.send("setoption name UCI_Variant value " + ("capablanca" if width(fen) == 10 else "chess"))
    engine.send("position fen " + fen)


def go_to_bestmove(engine, fen, go="go"):
    position(engine, fen)
    start = time.monotonic()
    engine.send(go)
    line = engine.read_line(30)
    return (time.monotonic() - start) * 1000, line


def cut_to_bestmove(path, fen, command, think_ms=300):
    engine = Engine(path)
    position(engine, fen)
    engine.send("go movetime 60000")
    early = engine.read_line(think_ms / 1000)
    start = time.monotonic()
    engine.send(command)
    line = early or engine.read_line(30)
    ms = (time.monotonic() - start) * 1000
    status = engine.wait_exit(10) if command == "quit" else engine.close()
    return ms, line, status, early is not None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--engine", default="build/release/orvane")
    parser.add_argument("--positions", default="tests/data/bench_positions.txt")
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--long-think", default="queens-full-d", help="crowded board used for stop and quit")
    args = parser.parse_args()
    boards = crowded_boards(args.positions)
    if not boards:
        sys.exit("no crowded boards in " + args.positions)

    print(f"{'crowded board':28} {'go ms (median)':>15} {'max':>8}  answer")
    engine = Engine(args.engine)
    worst = 0.0
    for name, fen in boards:
        times, answer = [], None
        for _ in range(args.repeat):
            ms, answer = go_to_bestmove(engine, fen)
            times.append(ms)
        worst = max(worst, max(times))
        print(f"{name:28} {statistics.median(times):15.1f} {max(times):8.1f}  {answer}")
    engine.close()
    print(f"\n\"go\" to \"bestmove\": max {worst:.1f} ms over {len(boards)} crowded boards")

    fen = dict(boards).get(args.long_think, boards[0][1])
    for command in ("stop", "quit"):
        times = []
        for _ in range(args.repeat):
            ms, line, status, early = cut_to_bestmove(args.engine, fen, command)
            if early:
                print(f"{command}: the think ended before {command} was sent; choose a longer think")
                continue
            times.append(ms)
            if not line or not line.startswith("bestmove ") or status != 0:
                print(f"{command}: answer {line!r}, exit status {status}")
        if times:
            print(f"\"{command}\" to \"bestmove\" during a long think: median {statistics.median(times):.1f} ms, "
                  f"max {max(times):.1f} ms over {len(times)} runs")


if __name__ == "__main__":
    main()
