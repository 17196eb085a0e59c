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
import select
import subprocess
import sys
import time

ORTHODOX = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
CAPABLANCA = "rnabqkbcnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNABQKBCNR w KQkq - 0 1"
GOTHIC = "rnbqckabnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNBQCKABNR w KQkq - 0 1"
VARIANTS = ["chess", "fischerandom", "capablanca", "gothic", "caparandom"]
FILES = "abcdefghij"


class Process:
    """A long-lived child spoken to line by line, with a time limit on every answer."""

    def __init__(self, command, name, stderr=subprocess.DEVNULL):
        self.name = name
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=stderr, bufsize=0)
        self.buffer = b""

    def send(self, line):
        self.proc.stdin.write((line + "\n").encode())
        self.proc.stdin.flush()

    def read_line(self, timeout=120.0):
        deadline = time.monotonic() + timeout
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise RuntimeError(self.name + " did not answer in time")
            ready, _, _ = select.select([self.proc.stdout], [], [], left)
            if ready:
                chunk = os.read(self.proc.stdout.fileno(), 65536)
                if not chunk:
                    raise RuntimeError(self.name + " ended")
                self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line.decode().rstrip("\r")

    def read_until(self, stop):
        lines = []
        while True:
            line = self.read_line()
            lines.append(line)
            if stop(line):
                return lines


class Referee(Process):
    """One fairy-stockfish process set to one variant."""

    def __init__(self, path, variant):
        super().__init__([path], "fairy-stockfish")
        self.variant = variant
        self.send("uci")
        self.read_until(lambda line: line == "uciok")
        self.send("setoption name UCI_Variant value " + variant)
        if variant == "fischerandom":
            self.send("setoption name UCI_Chess960 value true")
        self.sync()

    def sync(self):
        self.send("isready")
        self.read_until(lambda line: line == "readyok")

    def set_position(self, fen, moves):
        self.send("position fen " + fen + (" moves " + " ".join(moves) if moves else ""))

    def fen(self):
        self.send("d")
        for line in self.read_until(lambda line: line.startswith("Checkers:")):
            if line.startswith("Fen: "):
                return line[5:].strip()
        raise RuntimeError("no Fen line in the board display")

    def divide(self, depth):
        # perft runs on the search thread: wait for its last line before anything else.
        self.send("go perft %d" % depth)
        counts = {}
        for line in self.read_until(lambda line: line.startswith("Nodes searched")):
            if ": " in line and not line.startswith("Nodes"):
                move, count = line.split(": ", 1)
                counts[move.strip()] = int(count)
        return counts

    def close(self):
        try:
            self.send("quit")
            self.proc.wait(timeout=10)
        except Exception:
            self.proc.kill()


class Orvane(Process):
    """orvane-perft --batch: one request line, one answer ending in the node count."""

    def __init__(self, path):
        # Its standard error stays ours, so that a sanitizer report reaches the log.
        super().__init__([path, "--batch"], "orvane-perft", stderr=None)

    def divide(self, variant, depth, fen, moves=None):
        self.send("%s;%d;%s;%s" % (variant, depth, fen, " ".join(moves or [])))
        lines = self.read_until(lambda line: line.startswith("Nodes searched: ") or line.startswith("Error: "))
        if lines[-1].startswith("Error: "):
            return None, "orvane-perft: " + lines[-1]
        return parse_divide(lines)

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(timeout=10)


def orvane_divide(perft, variant, depth, fen, moves=None):
    """The same question through the ordinary command line."""
    command = [perft, "--variant", variant, "--divide"]
    if moves:
        command += ["--moves", " ".join(moves)]
    command += [str(depth), fen]
    result = subprocess.run(command, capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        return None, "orvane-perft failed (%d): %s" % (result.returncode, result.stderr.strip())
    return parse_divide(result.stdout.splitlines())


def parse_divide(lines):
    if not lines or not lines[-1].startswith("Nodes searched: "):
        return None, "orvane-perft output does not end with the node count"
    counts = {}
    for line in lines[:-1]:
        if ": " in line:
            move, count = line.split(": ", 1)
            counts[move.strip()] = int(count)
    if sum(counts.values()) != int(lines[-1].split(": ")[1]):
        return None, "orvane-perft divide lines do not add up to the node count"
    return counts, None


def random_back_rank(rng, files):
    """A random-setup back rank: bishops on squares of both colours, the king between the rooks."""
    rank = [None] * files
    rank[rng.randrange(0, files, 2)] = "B"
    rank[rng.randrange(1, files, 2)] = "B"
    others = ["Q", "N", "N"] + (["A", "C"] if files == 10 else [])
    for piece in others:
        rank[rng.choice([i for i in range(files) if rank[i] is None])] = piece
    free = [i for i in range(files) if rank[i] is None]
    for i, piece in zip(free, "RKR"):
        rank[i] = piece
    return "".join(rank), free[0], free[2]


def random_start(rng, files):
    back, queen_rook, king_rook = random_back_rank(rng, files)
    empty = str(files)
    placement = "/".join([back.lower(), "p" * files, empty, empty, empty, empty, "P" * files, back])
    castling = FILES[king_rook].upper() + FILES[queen_rook].upper() + FILES[king_rook] + FILES[queen_rook]
    return placement + " w " + castling + " - 0 1"


def start_position(rng, variant, walk, extra):
    # Every third walk starts from a middlegame of the reference file, where
    # castling, en passant and promotion are close at hand.
    if extra and walk % 3 == 2:
        return extra[(walk // 3) % len(extra)]
    if variant == "capablanca":
        return CAPABLANCA
    if variant == "gothic":
        return GOTHIC
    if variant == "fischerandom":
        # Now and then the orthodox setup, which is one of the 960.
        return ORTHODOX if walk % 7 == 0 else random_start(rng, 8)
    if variant == "caparandom":
        return random_start(rng, 10)
    return ORTHODOX


def board_of(fen):
    """{(file, rank): piece} from a FEN placement."""
    board = {}
    for row, text in enumerate(fen.split()[0].split("/")):
        rank, file, i = 7 - row, 0, 0
        while i < len(text):
            if text[i].isdigit():
                j = i
                while j < len(text) and text[j].isdigit():
                    j += 1
                file += int(text[i:j])
                i = j
            else:
                board[(file, rank)] = text[i]
                file += 1
                i += 1
    return board


def special(board, move):
    """True for castling, en passant and promotion: the moves a walk should not miss."""
    if len(move) == 5:
        return True
    source = (FILES.index(move[0]), int(move[1]) - 1)
    target = (FILES.index(move[2]), int(move[3]) - 1)
    piece = board.get(source, "")
    if piece in "Kk" and piece:
        own_rook = board.get(target) == ("R" if piece == "K" else "r")
        return own_rook or abs(target[0] - source[0]) >= 2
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


def run_variant(args, variant, rng, failures, extra):
    referee = Referee(args.engine, variant)
    orvane = Orvane(args.perft)
    checked = deep = special_moves = walks = 0
    try:
        while checked < args.positions and len(failures) < args.max_failures:
            start = start_position(rng, variant, walks, extra)
            walks += 1
            moves = []
            for _ in range(args.plies):
                referee.set_position(start, moves)
                fen = referee.fen()
                fairy = referee.divide(1)
                checks = [("moves from the start, depth 1", start, moves)]
                if moves:
                    checks.append(("FEN, depth 1", fen, None))
                if checked % args.command_line_every == 0:
                    checks.append(("moves from the start, depth 1, command line", start, moves))
                for what, where, played in checks:
                    if what.endswith("command line"):
                        listed, error = orvane_divide(args.perft, variant, 1, where, played)
                    else:
                        listed, error = orvane.divide(variant, 1, where, played)
                    if error or set(listed) != set(fairy):
                        failures.append(describe(variant, fen, start, moves, error or what, fairy, listed))
                checked += 1
                if checked % args.depth2_every == 0:
                    fairy2 = referee.divide(2)
                    orvane2, error = orvane.divide(variant, 2, start, moves)
                    deep += 1
                    if error or orvane2 != fairy2:
                        failures.append(describe(variant, fen, start, moves, error or "depth 2", fairy2, orvane2))
                if not fairy or checked >= args.positions or len(failures) >= args.max_failures:
                    break
                board = board_of(fen)
                specials = [m for m in sorted(fairy) if special(board, m)]
                if specials and rng.random() < 0.8:
                    move = rng.choice(specials)
                    special_moves += 1
                else:
                    move = rng.choice(sorted(fairy))
                moves.append(move)
    finally:
        referee.close()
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
    for index, variant in enumerate(args.variants.split(",")):
        total += run_variant(args, variant, random.Random(args.seed * 10 + index), failures, extra.get(variant, []))
    for failure in failures:
        print(failure)
    print("%d positions compared in %.1f s, %d differences" % (total, time.monotonic() - started, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
