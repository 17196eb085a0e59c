#!/usr/bin/env python3
"""orvane-perft's command line and batch requests: the exit status of each
command line, and exactly one answer, in order, for every batch request.

    perft_args.py --perft build/release/tools/orvane-perft
"""

import argparse
import re
import subprocess
import sys

# Arguments, exit status, text the output (standard output and error) must hold.
COMMAND_LINES = [
    (["--variant", "foo", "1", "startpos"], 2, "unknown variant 'foo'"),
    (["--variant", "Capablanca", "1", "startpos"], 2, "unknown variant 'Capablanca'"),
    (["--variant", "CHESS", "1", "startpos"], 2, "unknown variant 'CHESS'"),
    (["--variant", "", "1", "startpos"], 2, "unknown variant ''"),
    (["--variant", "chess960", "1", "startpos"], 0, "Nodes searched: 20\n"),
    (["--variant", "caparandom", "1", "startpos"], 0, "Nodes searched: 20\n"),
    (["--variant", "gothic", "1", "startpos"], 0, "Nodes searched: 28\n"),
    (["--start-fen", "CHESS"], 2, "unknown variant 'CHESS'"),
    (["--variant"], 2, "usage"),
    (["1", "startpos", "extra"], 2, "usage"),
    # FENs as "position fen" takes them: the counters may be left out.
    (["1", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"], 0, "Nodes searched: 20\n"),
    (["1", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 3"], 0, "Nodes searched: 20\n"),
    (["1", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq"], 2, "bad FEN"),
    (["--moves", "e2e4 e7e5 e4e5", "1", "startpos"], 2, "illegal move e4e5"),
]

# One request a line, and the last line of its answer.
BATCH = [
    ("foo;1;startpos;", "Error: unknown variant 'foo'"),
    ("", "Error: empty request"),
    ("chess;1;startpos;", "Nodes searched: 20"),
    ("Capablanca;1;startpos;", "Error: unknown variant 'Capablanca'"),
    (";1;startpos;", "Error: unknown variant ''"),
    ("chess;1;startpos", "Error: expected VARIANT;DEPTH;FEN;MOVES"),
    ("chess;x;startpos;", "Error: DEPTH must be a number from 0 to 32"),
    ("chess960;1;startpos;e2e4", "Nodes searched: 20"),
    ("chess;1;;", "Error: bad FEN: not a FEN the engine takes: "),
    ("chess;1;rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -;", "Nodes searched: 20"),
    ("chess;1;rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0;", "Nodes searched: 20"),
    ("chess;1;startpos;e2e4 d2d4", "Error: illegal move d2d4"),
    ("\r", "Error: empty request"),
    ("capablanca;1;startpos;", "Nodes searched: 28"),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--perft", required=True)
    perft = parser.parse_args().perft
    failures = []
    for args, status, text in COMMAND_LINES:
        run = subprocess.run([perft, *args], capture_output=True, text=True, timeout=60)
        if run.returncode != status or text not in run.stdout + run.stderr:
            failures.append(f"{args}: status {run.returncode}, output {(run.stdout + run.stderr)[:200]!r}")
    run = subprocess.run([perft, "--batch"], input="".join(line + "\n" for line, _ in BATCH), capture_output=True,
                         text=True, timeout=60)
    answers = [line for line in run.stdout.splitlines() if line.startswith(("Nodes searched: ", "Error: "))]
    others = [line for line in run.stdout.splitlines()
              if line not in answers and line and not re.fullmatch(r"[a-j][1-8][a-j][1-8][a-z]?: \d+", line)]
    if answers != [answer for _, answer in BATCH] or others or run.returncode != 0:
        failures.append(f"batch: status {run.returncode}, answers {answers}, other lines {others[:5]}")
    for failure in failures:
        print("FAIL  " + failure)
    print(f"{len(COMMAND_LINES) + 1 - len(failures)} of {len(COMMAND_LINES) + 1} checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
