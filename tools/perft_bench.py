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
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "pylib"))

from orvane_uci import Fairy, perft_command, start_fen  # noqa: E402

# (name, variant, FEN or None for the variant's start position, depth)
POSITIONS = [
    ("orthodox start", "chess", None, 6),
    ("kiwipete", "chess", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5),
    ("Capablanca start", "capablanca", None, 5),
    # Line 19 of tests/data/perft.txt: a Gothic middlegame with castling possible.
    ("Gothic middlegame", "gothic", "r1bq1kabnr/1pppppp1pp/2n4p2/p9/4c1PP2/5A2PN/PPPPPPB2P/RNBQCK3R w KQkq - 1 7", 4),
]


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
        fen = fen or start_fen(args.perft, variant)
        fairy.set_variant(variant, chess960=False)
        ours = [perft_command(args.perft, variant, depth, fen, divide=False, timeout=None) for _ in range(args.repeat)]
        theirs = [fairy.perft("fen " + fen, depth, timeout=600) for _ in range(args.repeat)]
        nodes = ours[0].nodes
        if any(answer.nodes != nodes for answer in ours + theirs):
            sys.exit("node counts differ on %s: orvane %s, fairy-stockfish %s"
                     % (name, [a.nodes for a in ours], [a.nodes for a in theirs]))
        our_time = min(a.seconds for a in ours)
        their_time = min(a.seconds for a in theirs)
        ratio = their_time / our_time
        rows.append(ratio)
        print("%-18s %5d %12d %10.3f %10.3f %7.2fx" % (name, depth, nodes, our_time, their_time, ratio))
        sys.stdout.flush()
    fairy.quit()
    slower = [name for (name, _, _, _), ratio in zip(POSITIONS, rows) if ratio < 1]
    if slower:
        print("Orvane slower than fairy-stockfish on: " + ", ".join(slower))
    else:
        print("Orvane at least as fast as fairy-stockfish on every row")


if __name__ == "__main__":
    main()
