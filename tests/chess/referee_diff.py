#!/usr/bin/env python3
"""Differential test of Orvane's move generator against fairy-stockfish.

Seeded random walks of legal moves from the start positions of all five
variants (random Chess960 and Capablanca-random setups included). At every
position of a walk both programs list the legal moves (perft 1 with divide)
and the sets must be equal; for a sample of positions the per-move perft 2
counts must be equal too. Orvane is asked twice per position: once from the
walk's start FEN with the moves played through its interface notation
(--moves), once from the FEN that fairy-stockfish prints for the position,
so both the move player and the FEN reader are exercised.

fairy-stockfish runs as one long-lived process per variant, and so does
orvane-perft in its batch mode; every few positions the question also goes
to orvane-perft's ordinary command line, which other checks rely on. Any
difference prints the variant, the FEN, the moves that lead there and the
moves that differ; the exit status is 1 then.

Usage: referee_diff.py --perft PATH/orvane-perft [--positions N] [--seed S]
"""

import argparse
import os
import random
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "pylib"))

from orvane_board import FILES, placement, random_setup_fen  # noqa: E402
from orvane_uci import EngineFault, Fairy, PerftBatch, perft_command, start_fen  # noqa: E402

VARIANTS = ["chess", "fischerandom", "capablanca", "gothic", "caparandom"]


class Referee(Fairy):
    """One fairy-stockfish process set to one variant."""

    def __init__(self, path, variant):
        super().__init__(path)
        self.set_variant(variant, chess960=variant == "fischerandom")

    def divide(self, fen, moves, depth):
        return self.perft("fen " + fen + (" moves " + " ".join(moves) if moves else ""), depth).counts

    def fen(self):
        return self.describe()[0]


def ask_orvane(question, *args):
    """(divide counts, None) or (None, what went wrong)."""
    try:
        return question(*args).counts, None
    except EngineFault as fault:
        return None, fault.detail


def start_position(rng, variant, walk, extra, starts):
    # Every third walk starts from a middlegame of the reference file, where
    # castling, en passant and promotion are close at hand.
    if extra and walk % 3 == 2:
        return extra[(walk // 3) % len(extra)]
    if variant == "fischerandom":
        # Now and then the orthodox setup, which is one of the 960.
        return starts["chess"] if walk % 7 == 0 else random_setup_fen(8, rng)
    if variant == "caparandom":
        return random_setup_fen(10, rng)
    return starts[variant]


def special(board, move):
    """True for castling, en passant and promotion: the moves a walk should not miss."""
    if len(move) == 5:
        return True
    source, target = move[0:2], move[2:4]
    piece = board.get(source, "")
    if piece in "Kk" and piece:
        own_rook = board.get(target) == ("R" if piece == "K" else "r")
        return own_rook or abs(FILES.index(target[0]) - FILES.index(source[0])) >= 2
    if piece in "Pp" and piece:
        return source[0] != target[0] and target not in board
    return False


def describe(variant, fen, start, moves, what, fairy, orvane):
    lines = ["DIFFERENCE in %s: %s" % (variant, what),
             "  FEN:   " + fen,
             "  start: " + start,
             "  moves: " + (" ".join(moves) if moves else "(none)")]
    if orvane is None:
        return "\n".join(lines)
    missing = sorted(set(fairy) - set(orvane))
    extra = sorted(set(orvane) - set(fairy))
    if missing:
        lines.append("  legal for fairy-stockfish, missing in orvane: " + " ".join(missing))
    if extra:
        lines.append("  listed by orvane, not legal for fairy-stockfish: " + " ".join(extra))
    counts = sorted(m for m in set(fairy) & set(orvane) if fairy[m] != orvane[m])
    if counts:
        lines.append("  counts differ: " + " ".join("%s %d/%d" % (m, fairy[m], orvane[m]) for m in counts))
    return "\n".join(lines)


def run_variant(args, variant, rng, failures, extra, starts):
    referee = Referee(args.engine, variant)
    orvane = PerftBatch(args.perft)
    checked = deep = special_moves = walks = 0
    try:
        while checked < args.positions and len(failures) < args.max_failures:
            start = start_position(rng, variant, walks, extra, starts)
            walks += 1
            moves = []
            for _ in range(args.plies):
                fairy = referee.divide(start, moves, 1)
                fen = referee.fen()
                checks = [("moves from the start, depth 1", start, moves)]
                if moves:
                    checks.append(("FEN, depth 1", fen, None))
                if checked % args.command_line_every == 0:
                    checks.append(("moves from the start, depth 1, command line", start, moves))
                for what, where, played in checks:
                    if what.endswith("command line"):
                        listed, error = ask_orvane(perft_command, args.perft, variant, 1, where, played)
                    else:
                        listed, error = ask_orvane(orvane.perft, variant, 1, where, played)
                    if error or set(listed) != set(fairy):
                        failures.append(describe(variant, fen, start, moves, error or what, fairy, listed))
                checked += 1
                if checked % args.depth2_every == 0:
                    fairy2 = referee.divide(start, moves, 2)
                    orvane2, error = ask_orvane(orvane.perft, variant, 2, start, moves)
                    deep += 1
                    if error or orvane2 != fairy2:
                        failures.append(describe(variant, fen, start, moves, error or "depth 2", fairy2, orvane2))
                if not fairy or checked >= args.positions or len(failures) >= args.max_failures:
                    break
                board = placement(fen)
                specials = [m for m in sorted(fairy) if special(board, m)]
                if specials and rng.random() < 0.8:
                    move = rng.choice(specials)
                    special_moves += 1
                else:
                    move = rng.choice(sorted(fairy))
                moves.append(move)
    finally:
        referee.quit()
        orvane.close()
    print("%-12s %4d positions in %3d walks, %3d with depth 2, %3d castling/en passant/promotion moves played"
          % (variant, checked, walks, deep, special_moves))
    return checked


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--perft", required=True, help="path of orvane-perft")
    parser.add_argument("--engine", default="/usr/games/fairy-stockfish")
    parser.add_argument("--positions", type=int, default=300, help="positions per variant")
    parser.add_argument("--plies", type=int, default=40, help="longest walk")
    parser.add_argument("--depth2-every", type=int, default=5, help="perft 2 on every n-th position")
    parser.add_argument("--command-line-every", type=int, default=20,
                        help="also ask the ordinary command line on every n-th position")
    parser.add_argument("--seed", type=int, default=20240611)
    parser.add_argument("--variants", default=",".join(VARIANTS))
    parser.add_argument("--max-failures", type=int, default=20)
    parser.add_argument("--starts", help="perft file (variant;FEN;...) whose positions also start walks")
    args = parser.parse_args()

    if not os.access(args.engine, os.X_OK):
        print("fairy-stockfish not found at %s (the test command installs it)" % args.engine)
        return 1
    started = time.monotonic()
    failures = []
    total = 0
    extra = {}
    if args.starts:
        with open(args.starts) as starts:
            for line in starts:
                fields = line.strip().split(";")
                if len(fields) >= 2 and fields[0] in VARIANTS:
                    extra.setdefault(fields[0], []).append(fields[1])
    starts = {variant: start_fen(args.perft, variant) for variant in ("chess", "capablanca", "gothic")}
    for index, variant in enumerate(args.variants.split(",")):
        total += run_variant(args, variant, random.Random(args.seed * 10 + index), failures, extra.get(variant, []),
                             starts)
    for failure in failures:
        print(failure)
    print("%d positions compared in %.1f s, %d differences" % (total, time.monotonic() - started, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
