#!/usr/bin/env python3
"""Self-play sessions driven as GUIs drive an engine: every "position" and its
"go" in one write, sent the moment the last "bestmove" arrives, and each game
opened by the burst "ucinewgame", "isready", "position", "go".

    burst_selfplay.py --engine "wine orvane.exe" --sessions 24 [--goes 60] [--jobs 2]

One process per session plays itself through the five variants in turn (12
plies a game, a new game after a "bestmove 0000"), until it has answered
--goes goes. A "go" without its "bestmove" within --stall seconds is a stall:
the session then sends "stop" to see whether the answer was only held back.
Prints a table per variant and exits with status 1 on any stall, missing
"readyok", malformed answer or crash. The stall bound is far above the engine's
own cap (1 s), so a loaded machine does not make one.
"""
import argparse
import collections
import concurrent.futures
import os
import random
import shlex
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "pylib"))

from orvane_board import random_setup_fen  # noqa: E402
from orvane_uci import EngineFault, Process  # noqa: E402

VARIANTS = ("chess", "fischerandom", "capablanca", "gothic", "caparandom")
PLIES = 12
GO = "go wtime 60000 btime 60000 winc 1000 binc 1000"


def start_of(variant, rng):
    if variant == "fischerandom":
        return "fen " + random_setup_fen(8, rng)
    if variant == "caparandom":
        return "fen " + random_setup_fen(10, rng)
    return "startpos"


class Session:
    def __init__(self, argv, index, goes, stall):
        self.argv, self.index, self.goes, self.stall = argv, index, goes, stall
        self.rng = random.Random(f"burst-{index}")
        self.answered = collections.Counter()   # goes answered, by variant
        self.stalls = []                        # (variant, ply, what a stop brought)
        self.faults = []
        self.slowest = 0.0

    def answer(self, proc, variant, ply):
        """The move of the go just sent, or None after a stall."""
        sent = time.monotonic()
        try:
            line = proc.read_until(lambda text: text.startswith("bestmove"), self.stall, "bestmove")[-1]
        except EngineFault as fault:
            if fault.kind != "stall":
                raise
            proc.send("stop")
            try:
                proc.read_until(lambda text: text.startswith("bestmove"), self.stall, "bestmove after stop")
                after = "answered after stop"
            except EngineFault:
                after = "no answer after stop either"
            self.stalls.append((variant, ply, after))
            return None
        self.slowest = max(self.slowest, time.monotonic() - sent)
        self.answered[variant] += 1
        return line.split()[1]

    def game(self, proc, variant):
        start = start_of(variant, self.rng)
        moves = []
        proc.send("ucinewgame", "isready", f"position {start}", GO)
        proc.read_until(lambda text: text == "readyok", self.stall, "readyok")
        for ply in range(PLIES):
            if ply:
                proc.send(f"position {start} moves {' '.join(moves)}\n{GO}")
            move = self.answer(proc, variant, ply)
            if move is None or move == "0000" or sum(self.answered.values()) >= self.goes:
                return
            moves.append(move)

    def run(self):
        proc = Process(self.argv, stderr="capture")
        try:
            proc.send("uci")
            proc.read_until(lambda text: text == "uciok", 60, "uciok")
            n = 0
            while sum(self.answered.values()) < self.goes and len(self.stalls) < 3:
                variant = VARIANTS[(self.index + n) % len(VARIANTS)]
                proc.send(f"setoption name UCI_Variant value {variant}")
                self.game(proc, variant)
                n += 1
            proc.send("quit")
            if proc.wait_exit(30) != 0:
                self.faults.append(f"session {self.index}: exit status {proc.exit_code()}")
        except EngineFault as fault:
            self.faults.append(f"session {self.index}: {fault}")
        finally:
            proc.kill()
            if proc.stderr_text().strip():
                self.faults.append(f"session {self.index} wrote to stderr: {proc.stderr_text()[:300]!r}")
        return self


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--engine", required=True, help="command line of the engine")
    parser.add_argument("--sessions", type=int, default=24)
    parser.add_argument("--goes", type=int, default=60, help="goes per session")
    parser.add_argument("--jobs", type=int, default=2, help="sessions at once")
    parser.add_argument("--stall", type=float, default=15.0, help="seconds a go may take before it counts as a stall")
    args = parser.parse_args()
    argv = shlex.split(args.engine)
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        sessions = list(pool.map(lambda i: Session(argv, i, args.goes, args.stall).run(), range(args.sessions)))
    answered = sum((s.answered for s in sessions), collections.Counter())
    stalls = [(s.index,) + stall for s in sessions for stall in s.stalls]
    print(f"{args.engine}: {args.sessions} sessions, {sum(answered.values())} goes answered, "
          f"{len(stalls)} stalls, {time.monotonic() - started:.0f} s; slowest answer "
          f"{max(s.slowest for s in sessions) * 1000:.0f} ms")
    for variant in VARIANTS:
        print(f"  {variant:13} {answered[variant]:5} goes")
    for index, variant, ply, after in stalls:
        print(f"STALL session {index}, {variant}, ply {ply}: {after}")
    faults = [fault for s in sessions for fault in s.faults]
    for fault in faults:
        print("FAULT " + fault)
    return 1 if stalls or faults else 0


if __name__ == "__main__":
    sys.exit(main())
