#!/usr/bin/env python3
"""Perft speed of orvane-perft beside fairy-stockfish's "go perft", same positions, one run.

Prints, for each position, the node count of both programs (they must agree),
both times and the speed ratio (Orvane's nodes per second over
fairy-stockfish's; above 1 means Orvane is faster). Each time is the best of
--repeat runs. Orvane's time is the one orvane-perft reports for its count;
fairy-stockfish's is the time from "go perft" to its node count, in one
long-lived process, so neither includes a program start.

Usage: tools/perft_bench.py [--perft build/release/tools/orvane-perft] [--repeat 3]
"""

import argparse
import os
import re
import subprocess
import sys
import time

POSITIONS = [
    ("orthodox start", "chess", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6),
    ("kiwipete", "chess", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5),
    ("Capablanca start", "capablanca", "rnabqkbcnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNABQKBCNR w KQkq - 0 1", 5),
    # Line 19 of tests/data/perft.txt: a Gothic middlegame with castling possible.
    ("Gothic middlegame", "gothic", "r1bq1kabnr/1pppppp1pp/2n4p2/p9/4c1PP2/5A2PN/PPPPPPB2P/RNBQCK3R w KQkq - 1 7", 4),
]


def orvane(perft, variant, fen, depth):
    result = subprocess.run([perft, "--variant", variant, str(depth), fen], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit("orvane-perft failed: " + result.stderr)
    nodes = int(re.search(r"Nodes searched: (\d+)", result.stdout).group(1))
    seconds = float(re.search(r"Time: ([0-9.]+)", result.stderr).group(1))
    return nodes, seconds


class Fairy:
    def __init__(self, path):
        self.proc = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.send("uci")
        self.wait_for("uciok")

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def wait_for(self, prefix):
        while True:
            line = self.proc.stdout.readline()
            if not line:
                sys.exit("fairy-stockfish ended")
            if line.startswith(prefix):
                return line

    def perft(self, variant, fen, depth):
        self.send("setoption name UCI_Variant value " + variant)
        self.send("position fen " + fen)
        self.send("isready")
        self.wait_for("readyok")
        start = time.perf_counter()
        self.send("go perft %d" % depth)
        line = self.wait_for("Nodes searched")
        seconds = time.perf_counter() - start
        return int(line.split(":")[1]), seconds

    def close(self):
        self.send("quit")
        self.proc.wait()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--perft", default=os.path.join(here, "..", "build", "release", "tools", "orvane-perft"))
    parser.add_argument("--engine", default="/usr/games/fairy-stockfish")
    parser.add_argument("--repeat", type=int, default=3, help="best of this many runs per program and row")
    args = parser.parse_args()

    fairy = Fairy(args.engine)
    rows = []
    print("%-18s %5s %12s %10s %10s %8s" % ("position", "depth", "nodes", "orvane s", "fairy s", "ratio"))
    for name, variant, fen, depth in POSITIONS:
        ours = [orvane(args.perft, variant, fen, depth) for _ in range(args.repeat)]
        theirs = [fairy.perft(variant, fen, depth) for _ in range(args.repeat)]
        nodes = ours[0][0]
        if any(n != nodes for n, _ in ours + theirs):
            sys.exit("node counts differ on %s: orvane %s, fairy-stockfish %s"
                     % (name, [n for n, _ in ours], [n for n, _ in theirs]))
        our_time = min(t for _, t in ours)
        their_time = min(t for _, t in theirs)
        ratio = their_time / our_time
        rows.append(ratio)
        print("%-18s %5d %12d %10.3f %10.3f %7.2fx" % (name, depth, nodes, our_time, their_time, ratio))
        sys.stdout.flush()
    fairy.close()
    slower = [name for (name, _, _, _), ratio in zip(POSITIONS, rows) if ratio < 1]
    if slower:
        print("Orvane slower than fairy-stockfish on: " + ", ".join(slower))
    else:
        print("Orvane at least as fast as fairy-stockfish on every row")


if __name__ == "__main__":
    main()
