#!/usr/bin/env python3
"""Lines queued behind a long think never delay "stop", "isready", "quit" or
the end of input.

    queued_lines.py --engine PATH [--think-ms 30000] [--bound-ms 10000] [--report-only]

For every (line queued during a think, then stop / isready / quit / end of
input) the engine is started, given a long think, the queued line and the
ender; the time from the ender to its answer ("bestmove", "readyok" or the
exit) is printed in a table and must stay under the bound, which is far below
the think's length: a fault shows as the whole think, not as a few
milliseconds, so the check holds on a loaded machine and under sanitizers.
Two kinds of think: the hold of wait mode (-w, start position), and for
orvane the search itself on a crowded board, without wait mode. Then the
order: "go", "position", "go", "stop" gives two answers, the stop cutting the
first think only. --report-only prints the table without failing (to time an
older build)."""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "pylib"))

from orvane_uci import EngineFault, Process  # noqa: E402

CROWDED = ("position fen kqqqqQqQqQ/qqQqqqQ2Q/QQQqQqqQqQ/QqQQqQQQQq/qqqqQQQQqQ/qQQqqqqQQq/qQqQQQQqQQ/"
           "QQqqQqqQQK b - - 0 1")
ENDERS = ("stop", "isready", "quit", "end of input")


def queued_lines(think):
    return ("position startpos moves e2e4", "setoption name Seed value 7", "board", think,
            "setoption name Seed value 7\nucinewgame")


class Case:
    def __init__(self, engine, mode, queued, ender, think_ms, bound_ms):
        self.engine, self.mode, self.queued, self.ender = engine, mode, queued, ender
        self.think_ms, self.bound_ms = think_ms, bound_ms

    def start(self):
        args, position = ((["-w"], "position startpos") if self.mode == "wait" else ([], CROWDED))
        proc = Process([self.engine] + args, stderr="capture")
        proc.send(position, self.think())
        # readyok is answered while the think runs: from here on it runs.
        proc.send("isready")
        proc.read_until(lambda line: line == "readyok", 60, "readyok")
        return proc

    def think(self):
        return f"go movetime {self.think_ms}"

    def run(self):
        """(answer in ms, fault text or None)."""
        proc = self.start()
        try:
            proc.send(*self.queued.split("\n"))
            sent = proc.send(self.ender) if self.ender != "end of input" else time.monotonic()
            if self.ender == "end of input":
                proc.close_input()
            return self.answer(proc, sent)
        except EngineFault as fault:
            return None, str(fault)
        finally:
            proc.kill()
            stderr = proc.stderr_text()
            if "ThreadSanitizer" in stderr or "AddressSanitizer" in stderr:
                print(stderr[:6000])
                raise SystemExit(f"sanitizer report in {self.mode} / {self.queued} / {self.ender}")

    def answer(self, proc, sent):
        limit = self.think_ms / 1000 + 30
        if self.ender in ("quit", "end of input"):
            proc.wait_exit(limit)
            ms = (time.monotonic() - sent) * 1000
            bestmoves = sum(1 for line in proc.unread().splitlines() if line.startswith("bestmove"))
            # The running think answers; a queued go never does.
            return ms, None if bestmoves == 1 else f"{bestmoves} bestmove lines before the exit"
        expected = "readyok" if self.ender == "isready" else "bestmove"
        stamp, raw = proc.raw_line(limit, expected)
        while not raw.startswith(b"readyok") and not raw.startswith(b"bestmove"):
            stamp, raw = proc.raw_line(limit, expected)
        ms = (stamp - sent) * 1000
        if not raw.startswith(expected.encode()):
            return ms, f"{raw.decode().strip()} came before {expected}"
        if self.ender == "stop":
            fault = self.after_stop(proc)
            if fault:
                return ms, fault
        proc.send("quit")
        proc.wait_exit(limit)
        return ms, None

    def after_stop(self, proc):
        """The queued line runs once the stopped think has answered."""
        if self.queued.startswith("go"):
            # The stop ended the first think only: the queued go thinks now.
            proc.send("isready")
            proc.read_until(lambda line: line == "readyok", 30, "readyok")
            if any(line.startswith("bestmove") for line in proc.unread().splitlines()):
                return "the queued go answered before a stop"
            proc.send("stop")
            proc.read_until(lambda line: line.startswith("bestmove"), 30, "the second bestmove")
        elif self.queued == "board":
            proc.read_until(lambda line: line.startswith("  8"), 30, "the board")
        return None


def order_check(engine, bound_ms):
    """go, position, go, stop: two answers in order, the first at once."""
    proc = Process([engine, "-w"], stderr="capture")
    try:
        proc.send("position startpos", "go movetime 30000")
        proc.send("isready")
        proc.read_until(lambda line: line == "readyok", 60, "readyok")
        sent = proc.send("position startpos moves e2e4", "go movetime 1500", "stop")
        first, raw = proc.raw_line(30, "the first bestmove")
        second, raw2 = proc.raw_line(30, "the second bestmove")
        faults = []
        if not (raw.startswith(b"bestmove") and raw2.startswith(b"bestmove")):
            faults.append(f"answers {raw!r} {raw2!r}")
        if (first - sent) * 1000 > bound_ms:
            faults.append(f"first answer after {(first - sent) * 1000:.0f} ms")
        # The second think is the queued one, not cut by the stop: in wait
        # mode it holds its answer back, about 1.4 s.
        if second - first < 1.0:
            faults.append(f"the second think lasted {(second - first) * 1000:.0f} ms: the stop cut it")
        # The second think answers for the queued position: black to move.
        if raw2.split()[1][1:2] not in b"78" and not raw2.endswith(b"0000\n"):
            faults.append(f"second answer {raw2!r} is not a black move")
        proc.send("quit")
        proc.wait_exit(30)
        return (first - sent) * 1000, (second - first) * 1000, faults
    except EngineFault as fault:
        return None, None, [str(fault)]
    finally:
        proc.kill()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", required=True)
    parser.add_argument("--think-ms", type=int, default=30000)
    parser.add_argument("--bound-ms", type=int, default=10000)
    parser.add_argument("--report-only", action="store_true")
    args = parser.parse_args()
    modes = ["wait"] + (["search"] if not os.path.basename(args.engine).endswith("random") else [])
    faults = []
    print(f"{'think':7} {'queued line':40} {'then':13} answer")
    for mode in modes:
        think = f"go movetime {args.think_ms}"
        for queued in queued_lines(think):
            for ender in ENDERS:
                case = Case(args.engine, mode, queued, ender, args.think_ms, args.bound_ms)
                ms, fault = case.run()
                shown = "no answer" if ms is None else f"{ms:8.0f} ms"
                print(f"{mode:7} {queued.replace(chr(10), ' + '):40} {ender:13} {shown}" +
                      (f"  FAULT: {fault}" if fault else ""), flush=True)
                if fault or ms is None or ms > args.bound_ms:
                    faults.append((mode, queued, ender, ms, fault))
    first, second, order_faults = order_check(args.engine, args.bound_ms)
    print(f"go, position, go, stop (wait mode): first answer {first and round(first)} ms, "
          f"second {second and round(second)} ms later" + (f"  FAULT: {order_faults}" if order_faults else ""))
    if order_faults:
        faults.append(("order", order_faults))
    print(f"{len(faults)} faults")
    return 0 if args.report_only or not faults else 1


if __name__ == "__main__":
    sys.exit(main())
