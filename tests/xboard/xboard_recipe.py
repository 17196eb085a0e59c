#!/usr/bin/env python3
"""The XBoard recipes, driven as XBoard drives an engine (CECP, protocol 2).

Two ways to run orvane under XBoard or WinBoard:
  adapter  Debian's uci2wb running orvane (uci2wb /usr/games/orvane), one
           adapter per variant: uci2wb does not carry a variant switch;
  direct   orvane itself after "xboard", every variant in one process, in
           turn and back again.
For each variant: the "feature variants=" line; a game of 20 plies from the
variant's start (a fresh random setup through setboard in the random
variants), the test's moves sent with usermove and the engine answering;
castling both ways by the engine (positions where it mates) and by the GUI
(castling that gives check, so that a misread castling shows in the answer).
Every engine move is judged by orvane-perft. Prints a table per variant;
exit status 1 on any fault.
"""
import argparse
import os
import random
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "pylib"))
from orvane_board import random_setup_fen  # noqa: E402
from orvane_uci import EngineFault, PerftBatch, Process, start_fen  # noqa: E402

VARIANTS = ["normal", "fischerandom", "capablanca", "caparandom", "gothic"]
PERFT_NAME = {"normal": "chess"}
RANDOM = {"fischerandom": 8, "caparandom": 10}
TIMEOUT = 30.0

# Positions where castling mates, so that orvane must play it: (FEN, the move
# as the variant writes it), king side then queen side.
ENGINE_CASTLES = {
    "normal": [("8/8/8/8/8/2NPPk1P/3P3P/4K2R w K - 0 1", "e1g1"),
               ("8/8/8/8/8/1P1kP1N1/1P3P2/R3K3 w Q - 0 1", "e1c1")],
    "capablanca": [("10/10/10/10/10/4NPPk1P/5P3P/5K3R w K - 0 1", "f1i1"),
                   ("10/10/10/10/10/1P1kP1N3/1P3P4/R4K4 w Q - 0 1", "f1c1")],
    # The only legal move, the king staying on its square: g1 with the rook
    # on h1, c1 with the rook on b1 (king onto rook).
    "fischerandom": [("k4r2/8/8/8/8/7p/7P/6KR w K - 0 1", "g1h1"),
                     ("3r3k/8/8/8/8/1p6/1P6/BRK5 w B - 0 1", "c1b1")],
    "caparandom": [("k6r2/10/10/10/10/9p/9P/8KR w K - 0 1", "i1j1"),
                   ("3r5k/10/10/10/10/1p8/1P8/BRK7 w B - 0 1", "c1b1")],
}
ENGINE_CASTLES["gothic"] = ENGINE_CASTLES["capablanca"]

# Castling by the GUI's side that gives check: (FEN, the move, its O-O form).
GUI_CASTLES_8 = [("5k2/ppp5/8/8/8/8/PPP5/R3K2R w KQ - 0 1", "e1g1", "O-O"),
                 ("3k4/5ppp/8/8/8/8/5PPP/R3K2R w KQ - 0 1", "e1c1", "O-O-O")]
GUI_CASTLES_10 = [("7k2/ppp7/10/10/10/10/PPP7/R4K3R w KQ - 0 1", "f1i1", "O-O"),
                  ("3k6/7ppp/10/10/10/10/7PPP/R4K3R w KQ - 0 1", "f1c1", "O-O-O")]
KING_ONTO_ROOK = {"e1g1": "e1h1", "e1c1": "e1a1", "f1i1": "f1j1", "f1c1": "f1a1"}


def gui_castles(variant):
    cases = GUI_CASTLES_10 if variant in ("capablanca", "caparandom", "gothic") else GUI_CASTLES_8
    if variant in RANDOM:
        return [(fen, KING_ONTO_ROOK[move], oo) for fen, move, oo in cases]
    return cases


class Fault(Exception):
    pass


class Session:
    """One engine process spoken to in XBoard protocol."""

    def __init__(self, command, stats):
        self.engine = Process(command, "engine")
        self.stats = stats
        self.pings = 0

    def send(self, *lines):
        self.engine.send(*lines)

    def answer(self, stop):
        """The first line for which stop holds; lines of adapter chatter are counted."""
        while True:
            line = self.engine.line(TIMEOUT, "an answer")
            if stop(line):
                return line
            if line.startswith(("#", "feature ")) or not line.strip():
                continue
            if line.startswith(("Error", "Illegal move", "tellusererror")):
                raise Fault(f"engine said: {line}")
            self.stats["stray"] = self.stats.get("stray", 0) + 1

    def sync(self):
        self.pings += 1
        self.send(f"ping {self.pings}")
        self.answer(lambda line: line == f"pong {self.pings}")

    def handshake(self):
        """The feature lines up to done=1; the variants= feature must name all five."""
        self.send("xboard", "protover 2")
        variants = ""
        while True:
            line = self.engine.line(TIMEOUT, "the features")
            if not line.startswith("feature "):
                continue
            found = re.search(r'variants="[^"]*"', line)
            variants = found.group(0) if found else variants
            if re.search(r"\bdone=1\b", line):
                break
        names = variants.split("=", 1)[1].strip('"').split(",") if variants else []
        missing = [v for v in VARIANTS if v not in names]
        if missing:
            raise Fault(f"feature variants= lacks {missing}: {variants!r}")
        return "feature " + variants

    def engine_move(self):
        line = self.answer(lambda line: line.startswith(("move ", "1-0", "0-1", "1/2-1/2", "resign")))
        return line.split()[1] if line.startswith("move ") else None

    def quit(self):
        self.send("quit")
        self.engine.close_input()
        return self.engine.wait_exit(10)


def new_game(session, variant, fen=None):
    session.send("new")
    if variant != "normal":
        session.send(f"variant {variant}")
    if fen is not None:
        session.send(f"setboard {fen}")
    session.send("level 40 5 0", "time 30000", "otim 30000")


def judge(perft, variant, fen, moves, move, stats, what):
    legal = perft.perft(PERFT_NAME.get(variant, variant), 1, fen, moves).counts
    stats["judged"] += 1
    if move not in legal:
        stats["illegal"] += 1
        raise Fault(f"{variant}: {what}: {move} is not legal after {' '.join(moves) or 'the start'} from {fen}")


def play_game(session, perft, variant, fen, plies, rng, stats):
    """The test plays white with usermove, the engine answers as black."""
    new_game(session, variant, fen)
    moves = []
    while len(moves) < plies:
        legal = sorted(perft.perft(PERFT_NAME.get(variant, variant), 1, fen, moves).counts)
        if not legal:
            break
        ours = rng.choice(legal)
        session.send(f"usermove {ours}")
        moves.append(ours)
        reply = session.engine_move()
        if reply is None:
            if perft.perft(PERFT_NAME.get(variant, variant), 1, fen, moves).counts:
                raise Fault(f"{variant}: the engine gave up with legal moves after {' '.join(moves)}")
            break
        judge(perft, variant, fen, moves, reply, stats, "game")
        moves.append(reply)
    stats["plies"] += len(moves)
    stats["games"] += 1


def engine_castles(session, perft, variant, stats):
    for fen, expected in ENGINE_CASTLES[variant]:
        new_game(session, variant, fen)
        session.send("go")
        move = session.engine_move()
        judge(perft, variant, fen, [], move, stats, "castling position")
        if move != expected:
            raise Fault(f"{variant}: the engine played {move}, not the castling {expected}, from {fen}")
        stats["engine castled"].append(move)


def gui_castles_understood(session, perft, variant, stats, oo_form):
    for fen, move, oo in gui_castles(variant):
        new_game(session, variant, fen)
        sent = oo if oo_form else move
        session.send(f"usermove {sent}")
        reply = session.engine_move()
        judge(perft, variant, fen, [move], reply, stats, f"answer to {sent}")
        stats["gui castled"].append(sent)


def run_variant(command, perft, start, variant, rng, stats, session=None, oo_form=False):
    own = session is None
    if own:
        session = Session(command, stats)
        stats["features"] = session.handshake()
    fen = start
    if variant in RANDOM:
        fen = random_setup_fen(RANDOM[variant], rng)
    play_game(session, perft, variant, fen, 20, rng, stats)
    engine_castles(session, perft, variant, stats)
    gui_castles_understood(session, perft, variant, stats, oo_form and variant in RANDOM)
    session.sync()
    if own and session.quit() != 0:
        raise Fault(f"{variant}: the adapter did not end cleanly")


def empty_stats():
    return {"games": 0, "plies": 0, "judged": 0, "illegal": 0, "engine castled": [], "gui castled": [],
            "stray": 0, "features": ""}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--orvane", required=True, help="the orvane program")
    parser.add_argument("--perft", required=True, help="orvane-perft, the judge")
    parser.add_argument("--adapter", help="uci2wb: one adapter process per variant")
    parser.add_argument("--seed", type=int, default=2026)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    perft = PerftBatch(args.perft)
    starts = {v: start_fen(args.perft, PERFT_NAME.get(v, v)) for v in VARIANTS}
    rows = []
    faults = []
    mode = "uci2wb" if args.adapter else "direct"
    # Direct: one process; the variants in turn, then the first three again,
    # so that every switch back (to normal chess too) is crossed.
    order = VARIANTS if args.adapter else VARIANTS + VARIANTS[:3]
    session = None
    if not args.adapter:
        session = Session([args.orvane], empty_stats())
    for index, variant in enumerate(order):
        stats = empty_stats()
        try:
            if args.adapter:
                run_variant([args.adapter, args.orvane], perft, starts[variant], variant, rng, stats)
            else:
                session.stats = stats
                if index == 0:
                    stats["features"] = session.handshake()
                run_variant(None, perft, starts[variant], variant, rng, stats, session,
                            oo_form=index >= len(VARIANTS))
        except (Fault, EngineFault) as error:
            faults.append(f"{mode} {variant}: {error}")
            if not args.adapter:
                break
        rows.append((variant, stats))
    if session is not None and not faults and session.quit() != 0:
        faults.append("direct: orvane did not end cleanly")
    perft.close()
    print(f"XBoard recipe: {mode}" + (f" ({os.path.basename(args.adapter)} {os.path.basename(args.orvane)})"
                                      if args.adapter else f" ({os.path.basename(args.orvane)} after xboard)"))
    features = next((s["features"] for _, s in rows if s["features"]), "")
    print(f"  {features}")
    print(f"  {'variant':13} {'games':>5} {'plies':>5} {'judged':>6} {'illegal':>7}  {'engine castled':18} "
          f"{'GUI castled':18} {'stray':>5}")
    for variant, s in rows:
        print(f"  {variant:13} {s['games']:>5} {s['plies']:>5} {s['judged']:>6} {s['illegal']:>7}  "
              f"{' '.join(s['engine castled']):18} {' '.join(s['gui castled']):18} {s['stray']:>5}")
    for fault in faults:
        print("FAULT " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
