#!/usr/bin/env python3
"""The fixed cost of one move through UCI: "go" to "bestmove" of orvane and
orvane-random on a few ordinary positions per variant, as an engine tester's
match runner sees it.

    python3 tools/uci_latency.py [--build DIR]... [--goes N] [--variants chess,gothic] [--levels 20,10]

Each --build names a build directory holding both programs (default
build/release); give two to compare builds. All programs of all builds run at
once and take turns go by go, so that a busy moment of the machine falls on
all of them alike. Every go is preceded by "position" and an "isready" that is
answered before the clock starts, so only "go" to "bestmove" is timed: wall
time, median, 99th percentile and maximum over N goes per variant and program
(2000 by default), then over all variants. Standard library only; the figures
are only meaningful on a quiet machine (run it with nice and repeat it).
With --levels, orvane runs once per Skill Level given ("orvane L10"), beside
orvane-random, all taking turns alike.
"""
import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "pylib"))

from orvane_uci import Process  # noqa: E402

PROGRAMS = ("orvane-random", "orvane")
RANDOM = "orvane-random"
GO = "go wtime 60000 btime 60000"

# (variant option value, position lines): openings and a quiet middle game,
# the boards a match spends most of its moves on.
POSITIONS = {
    "chess": [
        "position startpos",
        "position startpos moves e2e4 e7e5 g1f3 b8c6",
        "position fen r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R w KQkq - 6 5",
    ],
    "fischerandom": [
        "position fen bnrbkrqn/pppppppp/8/8/8/8/PPPPPPPP/BNRBKRQN w FCfc - 0 1",
        "position fen bnrbkrqn/pppppppp/8/8/8/8/PPPPPPPP/BNRBKRQN w FCfc - 0 1 moves e2e4 e7e5 h1g3 b8c6",
    ],
    "capablanca": [
        "position startpos",
        "position startpos moves e2e4 e7e5 i1h3 b8c6",
    ],
    "caparandom": [
        "position fen rbqnkcnabr/pppppppppp/10/10/10/10/PPPPPPPPPP/RBQNKCNABR w JAja - 0 1",
        "position fen rbqnkcnabr/pppppppppp/10/10/10/10/PPPPPPPPPP/RBQNKCNABR w JAja - 0 1 moves e2e4 e7e5 d1e3 d8e6",
    ],
    "gothic": [
        "position startpos",
        "position startpos moves e2e4 e7e5 i1h3 b8c6",
    ],
}


def percentile(values, fraction):
    """The value below which the given fraction of values lie (nearest rank)."""
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, max(0, int(round(fraction * len(ordered))) - 1))]


def program_file(label):
    """The program a label runs: "orvane L10" is orvane."""
    return label.split()[0]


class Timed(Process):
    def __init__(self, path, label):
        super().__init__([path], stderr="inherit")
        if " L" in label:
            self.send(f"setoption name Skill Level value {label.split(' L')[1]}")

    def ready(self):
        self.send("isready")
        while self.line(30, "readyok") != "readyok":
            pass

    def go(self):
        """Milliseconds from writing "go" to reading "bestmove"."""
        start = time.monotonic()
        self.send(GO)
        while True:
            stamp, raw = self.raw_line(30, "bestmove")
            if raw.startswith(b"bestmove "):
                return (stamp - start) * 1000

    def close(self):
        self.send("quit")
        self.close_input(10)
        self.wait_exit(10)


def measure(variant, builds, goes, programs):
    """{(build, program): [ms, ...]} over goes goes of each program on the variant's positions."""
    engines = {(b, p): Timed(os.path.join(b, program_file(p)), p) for b in builds for p in programs}
    for engine in engines.values():
        engine.send(f"setoption name UCI_Variant value {variant}")
    times = {key: [] for key in engines}
    keys = list(engines)
    positions = POSITIONS[variant]
    for i in range(goes):
        position = positions[i % len(positions)]
        # A different program goes first each round, so none always follows the same one.
        for k in range(len(keys)):
            key = keys[(i + k) % len(keys)]
            engine = engines[key]
            engine.send(position)
            engine.ready()
            times[key].append(engine.go())
    for engine in engines.values():
        engine.close()
    return times


def row(label, build, program, values):
    return (f"{label:13} {build:32} {program:14} {statistics.median(values):8.3f} "
            f"{percentile(values, 0.99):8.3f} {max(values):8.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", action="append", help="build directory with both programs (repeatable)")
    parser.add_argument("--goes", type=int, default=2000, help="goes per variant and program")
    parser.add_argument("--variants", default=",".join(POSITIONS))
    parser.add_argument("--levels", help="Skill Levels of orvane to time, e.g. 20,10 (default: orvane as it starts)")
    args = parser.parse_args()
    programs = [RANDOM] + ([f"orvane L{int(x)}" for x in args.levels.split(",") if x] if args.levels else ["orvane"])
    builds = args.build or ["build/release"]
    for b in builds:
        for p in PROGRAMS:
            if not os.access(os.path.join(b, p), os.X_OK):
                sys.exit(f"no program {p} in {b}")
    variants = [v for v in args.variants.split(",") if v]
    for v in variants:
        if v not in POSITIONS:
            sys.exit(f"unknown variant {v}; known: {', '.join(POSITIONS)}")

    header = f"{'variant':13} {'build':32} {'program':14} {'median':>8} {'p99':>8} {'max':>8}   (ms, go to bestmove)"
    print(header)
    started = time.monotonic()
    everything = {}
    for variant in variants:
        times = measure(variant, builds, args.goes, programs)
        for (b, p), values in times.items():
            everything.setdefault((b, p), []).extend(values)
            print(row(variant, b, p, values))
        sys.stdout.flush()
    print()
    for (b, p), values in everything.items():
        print(row("all", b, p, values))
    print()
    for b in builds:
        fast = everything[(b, RANDOM)]
        for p in programs[1:]:
            slow = everything[(b, p)]
            print(f"{b}: {p} / orvane-random: median {statistics.median(slow) / statistics.median(fast):.2f}x "
                  f"(target <= 2), p99 {percentile(slow, 0.99) / percentile(fast, 0.99):.2f}x (target <= 3)")
    print(f"{len(variants)} variants, {args.goes} goes per variant and program, {time.monotonic() - started:.0f} s")


if __name__ == "__main__":
    main()
