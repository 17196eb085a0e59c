#!/usr/bin/env python3
"""What a "position" line costs orvane, through UCI.

    python3 tools/uci_position_cost.py --engine build/release/orvane [--plies 300] [--repeat 200]
        [--huge-moves 2000000]

1. A game of PLIES plies (the knights going out and back, every move legal):
   the line and "isready" sent REPEAT times, "readyok" awaited each time; the
   mean time per line, less that of "position startpos", is the cost of the
   moves.
2. One line of HUGE-MOVES moves (2,000,000 make about 10 MB): the time from
   the line to "readyok", the processor time of the whole process (steadier
   on a busy machine), and its peak memory (its maximum resident set, as the
   kernel reports it at the exit).
Standard library only; meaningful on a quiet machine.
"""
import argparse
import os
import subprocess
import time

SHUFFLE = ("g1f3", "g8f6", "f3g1", "f6g8")


def moves_line(plies):
    return "position startpos moves " + " ".join(SHUFFLE[i % 4] for i in range(plies))


class Engine:
    def __init__(self, path):
        self.proc = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)

    def ask(self, text):
        """Sends text (lines) and "isready"; seconds until "readyok"."""
        start = time.monotonic()
        self.proc.stdin.write((text + "\nisready\n").encode())
        while self.proc.stdout.readline() != b"readyok\n":
            pass
        return time.monotonic() - start

    def quit(self):
        """Ends the engine; (its peak resident memory in MiB, the processor
        seconds it used)."""
        self.proc.stdin.write(b"quit\n")
        self.proc.stdin.close()
        _, _, usage = os.wait4(self.proc.pid, 0)
        return usage.ru_maxrss / 1024, usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--engine", default="build/release/orvane")
    parser.add_argument("--plies", type=int, default=300)
    parser.add_argument("--repeat", type=int, default=200)
    parser.add_argument("--huge-moves", type=int, default=2_000_000)
    args = parser.parse_args()

    engine = Engine(args.engine)
    game = moves_line(args.plies)
    engine.ask("position startpos")
    costs = {}
    for name, line in (("startpos", "position startpos"), ("game", game)):
        best = None
        for _ in range(3):
            seconds = sum(engine.ask(line) for _ in range(args.repeat)) / args.repeat
            best = seconds if best is None else min(best, seconds)
        costs[name] = best * 1000
    engine.quit()
    print(f"position line of {args.plies} plies: {costs['game']:.3f} ms to readyok, "
          f"{costs['game'] - costs['startpos']:.3f} ms more than \"position startpos\" "
          f"({(costs['game'] - costs['startpos']) * 1000 / args.plies:.2f} us a ply)")

    engine = Engine(args.engine)
    engine.ask("position startpos")
    huge = moves_line(args.huge_moves)
    seconds = engine.ask(huge)
    peak, processor = engine.quit()
    print(f"position line of {args.huge_moves} moves ({len(huge) / 1e6:.1f} MB): {seconds:.2f} s to readyok "
          f"({processor:.2f} s of processor time in all), peak memory {peak:.0f} MiB")


if __name__ == "__main__":
    main()
