#!/usr/bin/env python3
"""Plays complete games between UCI engines and judges every move with fairy-stockfish.

    referee.py --orvane build/orvane --random build/orvane-random --games 4 --max-plies 80

Pairings (first-named engine is "A" in the table):
    orvane-random   orvane against orvane-random
    orvane-fsf      orvane against fairy-stockfish at depth 1 or 2
    random-random   orvane-random against itself
    fsf-fsf         fairy-stockfish against itself (checks the harness alone)

--fresh starts every engine afresh for each game (as match runners do with
restart=on) and --low-clock plays every game of our programs in wait mode on
clocks that start below their increment.

Exit status 1 when any game saw an illegal move, a malformed line, a crash or a
stall, or when two games with orvane-random in them were the same game (time
losses are counted, not failed); 2 on a usage error.
"""

import argparse
import collections
import json
import os
import random
import shlex
import sys
import time
from dataclasses import dataclass, field

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.join(HERE, "..", "pylib")]

from orvane_board import placement, random_back_rank, setup_fen  # noqa: E402
from orvane_games import Judge, Repetitions, game_over, run_pool  # noqa: E402
from orvane_uci import Engine, EngineFault   # noqa: E402
from positions import VARIANTS, kqkq_castling, to_interface, to_king_onto_rook  # noqa: E402

FAULT_KINDS = ("illegal", "malformed", "crash", "stall")
PAIRINGS = {
    "orvane-random": ("orvane", "random"),
    "orvane-fsf": ("orvane", "fsf"),
    "random-random": ("random", "random"),
    "fsf-fsf": ("fsf", "fsf"),
}
DEFAULT_PAIRINGS = ["orvane-random", "orvane-fsf", "random-random"]

# Clocks as (base ms, increment ms).  Our engines budget base/1000 + increment
# per move and in wait mode answer about 100 ms before that, so the clocks stay
# small enough for wait-mode games to move briskly.
CLOCKS = [(10000, 100), (20000, 50), (5000, 200), (30000, 150), (60000, 0)]
MOVETIMES = [50, 150, 300]
# Clocks that start at or below their increment: an engine in wait mode that
# spends its budget before the increment is earned loses on time at once.
LOW_CLOCKS = [(1000, 1000), (200, 600), (150, 400), (100, 300), (300, 250)]
# Pairings whose games vary by themselves: a repeated game there is a fault.
VARYING = ("orvane-random", "random-random")


@dataclass
class Side:
    kind: str            # orvane, random or fsf
    slot: int            # tells two processes of the same program apart
    wait: bool = False   # our programs started with -w
    depth: int = 1       # fairy-stockfish's fixed search depth
    chess960: bool = False   # fairy-stockfish in king-onto-rook notation

    @property
    def ours(self):
        return self.kind != "fsf"

    def describe(self):
        extra = " -w" if self.wait else ""
        if self.kind == "fsf":
            extra = f" depth {self.depth}" + (" 960" if self.chess960 else "")
        return self.kind + extra


@dataclass
class GameConfig:
    index: int
    variant: str
    pairing: str
    a_white: bool
    sides: dict                    # "A"/"B" -> Side
    timing: tuple                  # ("clock", base, inc) or ("movetime", ms)
    middlegame: bool
    back_rank: str                 # random variants only
    option_lines: dict             # "A"/"B" -> setoption lines for our engines
    debug: dict                    # "A"/"B" -> send "debug on"
    seed: str


@dataclass
class GameResult:
    config: GameConfig
    result: str = "*"              # 1-0, 0-1, 1/2-1/2, or * when a harness error ended it
    reason: str = ""
    plies: int = 0
    faults: list = field(default_factory=list)      # (kind, side letter or "", text)
    time_loss: str = ""            # "A" or "B"
    start: str = ""                # "startpos" or "fen ..."
    moves: list = field(default_factory=list)       # as on the wire
    castles: int = 0
    note: str = ""                 # how a flag fell
    move_ms: list = field(default_factory=list)     # (program label, ms) per move


def parse_args(argv):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--orvane", help="command line of orvane")
    p.add_argument("--random", help="command line of orvane-random")
    p.add_argument("--fsf", default="/usr/games/fairy-stockfish", help="fairy-stockfish program")
    p.add_argument("--games", type=int, default=4, help="games per variant and pairing")
    p.add_argument("--variants", default=",".join(VARIANTS), help="comma-separated list")
    p.add_argument("--pairings", default=",".join(DEFAULT_PAIRINGS), help="comma-separated list")
    p.add_argument("--max-plies", type=int, default=300, help="move cap, in plies")
    p.add_argument("--jobs", type=int, default=2, help="games played at once")
    p.add_argument("--seed", default=None, help="seed for the game setups (default: clock)")
    p.add_argument("--wait-share", type=float, default=0.3,
                   help="share of our engines' games played in wait mode")
    p.add_argument("--margin", type=int, default=50,
                   help="ms of harness overhead forgiven before a flag falls")
    p.add_argument("--move-timeout", type=float, default=15.0, help="seconds allowed for bestmove")
    p.add_argument("--fresh", action="store_true",
                   help="a fresh process of every engine for each game (restart=on)")
    p.add_argument("--low-clock", action="store_true",
                   help="our programs always in wait mode, on clocks that start at or below the increment")
    p.add_argument("--summary-json", help="write the totals to this file")
    p.add_argument("--log-dir", help="write a transcript of every faulty game here")
    p.add_argument("--quiet", action="store_true", help="no line per game")
    args = p.parse_args(argv)
    args.variants = [v for v in args.variants.split(",") if v]
    args.pairings = [x for x in args.pairings.split(",") if x]
    for v in args.variants:
        if v not in VARIANTS:
            p.error(f"unknown variant {v}")
    for x in args.pairings:
        if x not in PAIRINGS:
            p.error(f"unknown pairing {x}")
        for kind in PAIRINGS[x]:
            if kind != "fsf" and not getattr(args, kind):
                p.error(f"pairing {x} needs --{kind}")
    if args.seed is None:
        args.seed = str(int(time.time()))
    if args.low_clock:
        args.wait_share = 1.0
    return args


# -- game setup --------------------------------------------------------------

def variant_options(variant, rng):
    """setoption lines a GUI might send for the variant; every form names the
    variant outright, whatever the previous game selected. UCI_Chess960 is a
    flag beside the variant (capablanca with it is Capablanca random), so the
    forms of the plain variants turn it off, before or after the variant."""
    def opt(name, value):
        return f"setoption name {name} value {value}"
    def either_order(first, second):
        return [[first, second], [second, first]]
    flag_on, flag_off = opt("UCI_Chess960", "true"), opt("UCI_Chess960", "false")
    forms = {
        "chess": either_order(opt("UCI_Variant", "chess"), flag_off),
        "fischerandom": [[opt("UCI_Variant", "chess960")],
                         [opt("UCI_Variant", "fischerandom")],
                         *either_order(opt("UCI_Variant", "chess"), flag_on)],
        "capablanca": [*either_order(opt("UCI_Variant", "capablanca"), flag_off),
                       [flag_off, opt("UCI_Capablanca", "true")]],
        "gothic": [*either_order(opt("UCI_Variant", "gothic"), flag_off), [opt("UCI_Gothic", "true"), flag_off]],
        "caparandom": [[opt("UCI_Variant", "caparandom")], [opt("UCI_Caparandom", "true")],
                       *either_order(opt("UCI_Variant", "capablanca"), flag_on)],
    }
    return rng.choice(forms[variant])


def make_configs(args):
    configs = []
    index = 0
    for game in range(args.games):
        for variant in args.variants:
            for pairing in args.pairings:
                seed = f"{args.seed}-{index}"
                rng = random.Random(seed)
                sides = {}
                for letter, kind in zip("AB", PAIRINGS[pairing]):
                    side = Side(kind, slot=0 if letter == "A" else 1)
                    if side.ours:
                        side.wait = rng.random() < args.wait_share
                    else:
                        side.depth = rng.choice((1, 2))
                        side.chess960 = VARIANTS[variant].random or rng.random() < 0.5
                    sides[letter] = side
                if args.low_clock:
                    timing = ("clock",) + rng.choice(LOW_CLOCKS)
                elif rng.random() < 0.8:
                    timing = ("clock",) + rng.choice(CLOCKS)
                else:
                    timing = ("movetime", rng.choice(MOVETIMES))
                v = VARIANTS[variant]
                configs.append(GameConfig(
                    index=index, variant=variant, pairing=pairing, a_white=game % 2 == 0,
                    sides=sides, timing=timing,
                    middlegame=v.random and rng.random() < 0.3,
                    back_rank=random_back_rank(v.files, rng) if v.random else "",
                    option_lines={k: variant_options(variant, rng) for k in "AB"},
                    debug={k: rng.random() < 0.2 for k in "AB"},
                    seed=seed))
                index += 1
    return configs


def clock_line(rng, white, black, inc):
    """A go line with the clock, its fields in one of the orders GUIs use
    (a zero increment sometimes left out): each gives the same budget."""
    times = [f"wtime {max(0, white)}", f"btime {max(0, black)}"]
    incs = [] if inc == 0 and rng.random() < 0.5 else [f"winc {inc}", f"binc {inc}"]
    form = rng.randrange(4)
    if form == 1:
        times.reverse()
        incs.reverse()
    fields = incs + times if form == 2 else times + incs
    if form == 3:
        rng.shuffle(fields)
    return "go " + " ".join(fields)


class Worker:
    """Plays games one after another with its own processes and referee."""

    def __init__(self, args):
        self.args = args
        self.pool = {}
        self.judge = Judge(args.fsf)
        self.quit_faults = []

    def engine(self, side):
        key = (side.kind, side.wait, side.slot)
        e = self.pool.get(key)
        if e is not None and e.dead:
            e.kill()
            e = None
        if e is None:
            if side.kind == "fsf":
                argv = [self.args.fsf]
            else:
                argv = shlex.split(getattr(self.args, side.kind)) + (["-w"] if side.wait else [])
            e = Engine(f"{side.describe()}#{side.slot}", argv, strict=side.ours)
            self.pool[key] = e
            e.handshake()
        return e

    def close(self):
        for e in self.pool.values():
            fault = e.quit()
            if fault:
                self.quit_faults.append((fault[0], "", fault[1]))
            bad = e.take_malformed() + [f"{e.label} wrote to stderr: {t}" for t in e.take_stderr()]
            self.quit_faults.extend(("malformed", "", b) for b in bad)
        self.judge.close()

    def middlegame(self, fen, rng):
        """A position some random plies into the game, castling written KQkq."""
        for _ in range(20):
            moves = []
            pos = self.judge.position(f"fen {fen}", moves)
            for _ in range(rng.randint(6, 20)):
                if not pos.legal:
                    break
                moves.append(rng.choice(pos.legal))
                pos = self.judge.position(f"fen {fen}", moves)
            if pos.legal:
                mid = kqkq_castling(pos.fen)
                if mid is not None:
                    return mid
        return fen

    def play(self, cfg):
        args = self.args
        variant = VARIANTS[cfg.variant]
        res = GameResult(cfg)
        rng = random.Random(cfg.seed + "-play")
        self.judge.configure(variant)
        if variant.random:
            fen = setup_fen(cfg.back_rank)
            if cfg.middlegame:
                fen = self.middlegame(fen, rng)
            start = f"fen {fen}"
        else:
            start = "startpos"
        colour_of = {"A": "w" if cfg.a_white else "b", "B": "b" if cfg.a_white else "w"}
        letter_of = {c: k for k, c in colour_of.items()}
        engines = {}
        try:
            for k in "AB":
                side = cfg.sides[k]
                e = engines[k] = self.engine(side)
                e.send("ucinewgame")
                if side.ours:
                    if cfg.debug[k]:
                        e.send("debug on")
                    for line in cfg.option_lines[k]:
                        e.send(line)
                else:
                    e.send(f"setoption name UCI_Variant value {variant.fsf_name}")
                    e.send(f"setoption name UCI_Chess960 value {'true' if side.chess960 else 'false'}")
                e.ready()
        except EngineFault as f:
            res.faults.append((f.kind, "", f.detail))
            res.reason = f.kind
            self.retire(engines, res)
            self.report(res, engines)
            return res

        moves, k_moves = [], []     # as on the wire, and with castling as king onto rook
        res.start, res.moves = start, moves
        pos = self.judge.position(start, moves)
        repetitions = Repetitions(pos)
        clock = {"w": 0, "b": 0}
        if cfg.timing[0] == "clock":
            clock = {"w": cfg.timing[1], "b": cfg.timing[1]}
        while True:
            colour = pos.fen.split()[1]
            k = letter_of[colour]
            side, e = cfg.sides[k], engines[k]
            mapped = side.kind == "fsf" and side.chess960 and bool(variant.castling)
            sent = k_moves if mapped else moves
            pos_line = f"position {start}" + (" moves " + " ".join(sent) if sent else "")
            if side.ours:
                if cfg.timing[0] == "clock":
                    go = clock_line(rng, int(clock["w"]), int(clock["b"]), cfg.timing[2])
                else:
                    go = f"go movetime {cfg.timing[1]}"
            else:
                go = f"go depth {side.depth}"
            extra = []
            if side.ours and rng.random() < 0.05:
                extra.append("isready")
            if side.ours and side.wait and rng.random() < 0.05:
                extra.append("stop")
            try:
                # As GUIs send them: position and go in one write, now and
                # then with an isready between them.
                lead = [pos_line]
                if rng.random() < 0.1:
                    e.send(pos_line)
                    e.ready()
                    lead = []
                move, elapsed, answer = e.go(go, extra, timeout=args.move_timeout, lead=lead)
            except EngineFault as f:
                res.faults.append((f.kind, k, self.repro(cfg, k, f.detail, pos_line, go, None)))
                res.result = "0-1" if colour == "w" else "1-0"
                res.reason = f.kind
                break
            board = placement(pos.fen)
            if mapped:
                move = to_interface(variant, board, move)
            if move not in pos.legal:
                res.faults.append(("illegal", k, self.repro(
                    cfg, k, f"illegal move {move}", pos_line, go, answer, pos)))
                res.result = "0-1" if colour == "w" else "1-0"
                res.reason = "illegal"
                break
            ms = elapsed * 1000.0
            res.move_ms.append((side.kind + (" -w" if side.wait else ""), cfg.variant, ms))
            flagged = False
            if cfg.timing[0] == "clock":
                clock[colour] -= ms
                flagged = clock[colour] < -args.margin
                clock[colour] += cfg.timing[2]
            elif side.ours:
                flagged = ms > cfg.timing[1] + args.margin
            internal = to_king_onto_rook(variant, board, move)
            rook = {"K": "R", "k": "r"}.get(board.get(internal[:2]))
            if rook and board.get(internal[2:4]) == rook:
                res.castles += 1
            moves.append(move)
            k_moves.append(internal)
            pos = self.judge.position(start, moves)
            if pos.fen.split()[1] == colour:
                raise RuntimeError(f"referee did not play {move} after {pos_line}")
            res.plies = len(moves)
            if flagged and side.ours:
                res.time_loss = k
                res.note = (f"{side.describe()} answered {go!r} after {ms:.0f} ms"
                            f" (load average {os.getloadavg()[0]:.1f})")
                res.result = "0-1" if colour == "w" else "1-0"
                res.reason = "time"
                break
            repetitions.add(pos)
            ending = game_over(pos, repetitions, colour, len(moves), args.max_plies)
            if ending:
                res.result, res.reason = ending
                break
        for k, e in engines.items():
            for bad in e.take_malformed():
                res.faults.append(("malformed", k, bad))
            for text in e.take_stderr():
                res.faults.append(("malformed", k, f"{e.label} wrote to stderr: {text}"))
            if e.dead:
                e.kill()
        self.retire(engines, res)
        self.report(res, engines)
        return res

    def retire(self, engines, res):
        """In fresh mode the game's processes end with it, each by "quit"."""
        if not self.args.fresh:
            return
        for k, e in engines.items():
            fault = e.quit()
            if fault:
                res.faults.append((fault[0], k, fault[1]))
            bad = e.take_malformed() + [f"{e.label} wrote to stderr: {t}" for t in e.take_stderr()]
            res.faults.extend(("malformed", k, b) for b in bad)
        self.pool = {key: e for key, e in self.pool.items() if e not in engines.values()}

    def repro(self, cfg, k, what, pos_line, go, answer, pos=None):
        side = cfg.sides[k]
        lines = [f"{what}: {cfg.variant}, {cfg.pairing}, {side.describe()} as "
                 f"{'white' if (k == 'A') == cfg.a_white else 'black'} (game seed {cfg.seed})"]
        if side.ours:
            lines.append("  " + " | ".join(cfg.option_lines[k]))
        lines += [f"  {pos_line}", f"  {go}", f"  answer: {answer}"]
        if pos is not None:
            lines.append(f"  FEN {pos.fen}; legal: {' '.join(sorted(pos.legal))}")
        return "\n".join(lines)

    def report(self, res, engines):
        if not res.faults or not self.args.log_dir:
            return
        os.makedirs(self.args.log_dir, exist_ok=True)
        path = os.path.join(self.args.log_dir, f"game-{res.config.index:05d}.txt")
        with open(path, "w") as out:
            for kind, k, text in res.faults:
                out.write(f"[{kind}] {text}\n")
            for k, e in engines.items():
                out.write(f"\n--- traffic with {e.label} (side {k}) ---\n")
                out.write("\n".join(e.transcript) + "\n")


# -- the round -----------------------------------------------------------------

def run(args):
    configs = make_configs(args)
    results, extra_faults = [], []
    started = time.monotonic()

    def play_one(worker, cfg):
        try:
            res = worker.play(cfg)
        except (EngineFault, RuntimeError) as f:
            # The referee failed: note it and start a fresh one.
            res = GameResult(cfg, reason="referee")
            res.faults.append(("crash", "", f"referee: {f}"))
            worker.judge.engine.kill()
            worker.judge = Judge(args.fsf)

        def record():
            results.append(res)
            if not args.quiet:
                print(f"[{len(results)}/{len(configs)}] {cfg.variant:12} {cfg.pairing:13} "
                      f"{describe_game(res)}", flush=True)
            for kind, _, text in res.faults:
                print(f"  FAULT {kind}: {text}", flush=True)
        return record

    def finish(worker):
        extra_faults.extend(worker.quit_faults)
        for kind, _, text in worker.quit_faults:
            print(f"  FAULT {kind}: {text}", flush=True)

    run_pool(configs, args.jobs, lambda: Worker(args), play_one, finish)
    seconds = time.monotonic() - started
    results.sort(key=lambda r: r.config.index)
    return results, extra_faults, seconds


def describe_game(res):
    c = res.config
    w, b = (c.sides["A"], c.sides["B"]) if c.a_white else (c.sides["B"], c.sides["A"])
    timing = (f"{c.timing[1] / 1000:g}s+{c.timing[2]}ms" if c.timing[0] == "clock"
              else f"movetime {c.timing[1]}")
    start = " middlegame" if c.middlegame else ""
    return (f"{w.describe()} - {b.describe()}: {res.result} {res.reason} in {res.plies} plies "
            f"({timing}{start})" + (f"; {res.note}" if res.note else ""))


COLUMNS = ["games", "A+", "=", "B+", "mate", "stale", "fifty", "3fold", "dead", "cap", "time",
           "illegal", "malformed", "crash", "stall", "-w games", "castle", "plies/g"]


def tabulate(results):
    rows = collections.OrderedDict()
    for r in results:
        c = r.config
        row = rows.setdefault((c.variant, c.pairing), collections.Counter())
        row["games"] += 1
        a_score = {"1-0": 1, "0-1": 0}.get(r.result)
        if a_score is not None and not c.a_white:
            a_score = 1 - a_score
        if r.result != "*":
            row["A+" if a_score == 1 else "B+" if a_score == 0 else "="] += 1
        reason = {"checkmate": "mate", "stalemate": "stale", "threefold": "3fold", "material": "dead"}.get(
            r.reason, r.reason)
        if reason in ("mate", "stale", "fifty", "3fold", "dead", "cap", "time"):
            row[reason] += 1
        for kind, _, _ in r.faults:
            row[kind] += 1
        # Games with a side in wait mode: a share of the games, not a fault.
        row["-w games"] += any(s.wait for s in c.sides.values())
        row["plies"] += r.plies
        row["castle"] += r.castles
    return rows


def print_table(rows, out=sys.stdout):
    head = f"{'variant':13}{'pairing':15}" + "".join(f"{c:>{max(6, len(c) + 1)}}" for c in COLUMNS)
    print(head, file=out)
    print("-" * len(head), file=out)
    total = collections.Counter()
    for (variant, pairing), row in sorted(rows.items(), key=lambda kv: (
            list(VARIANTS).index(kv[0][0]), list(PAIRINGS).index(kv[0][1]))):
        total.update(row)
        print(f"{variant:13}{pairing:15}" + cells(row), file=out)
    print("-" * len(head), file=out)
    print(f"{'all':28}" + cells(total), file=out)
    return total


# Games shorter than this can repeat by chance (a quick mate of the random
# mover needs only a few likely moves); a seeding fault repeats long games too.
CHANCE_REPEAT_PLIES = 12


def duplicates(results):
    """Games of CHANCE_REPEAT_PLIES or more that repeat an earlier one move for move, by pairing."""
    seen, repeated = set(), collections.Counter()
    for r in results:
        c = r.config
        if len(r.moves) < CHANCE_REPEAT_PLIES:
            continue
        key = (c.variant, c.pairing, r.start, tuple(r.moves))
        if key in seen:
            repeated[c.pairing] += 1
        seen.add(key)
    return repeated


def print_move_times(results, out=sys.stdout):
    """Answer times as the harness saw them (pipe and scheduling included)."""
    times = collections.defaultdict(list)
    for r in results:
        for program, variant, ms in r.move_ms:
            times[(program, variant)].append(ms)
    print(f"{'program':12}{'variant':13}{'moves':>8}{'mean ms':>9}{'p99 ms':>8}{'max ms':>8}", file=out)
    for (program, variant), ms in sorted(times.items(), key=lambda kv: (
            kv[0][0], list(VARIANTS).index(kv[0][1]))):
        ms.sort()
        p99 = ms[min(len(ms) - 1, int(len(ms) * 0.99))]
        print(f"{program:12}{variant:13}{len(ms):8}{sum(ms) / len(ms):9.1f}{p99:8.0f}{ms[-1]:8.0f}",
              file=out)


def cells(row):
    out = []
    for c in COLUMNS:
        if c == "plies/g":
            value = f"{row['plies'] / row['games']:.0f}" if row["games"] else "-"
        else:
            value = str(row[c])
        out.append(f"{value:>{max(6, len(c) + 1)}}")
    return "".join(out)


def main(argv=None):
    args = parse_args(argv if argv is not None else sys.argv[1:])
    print(f"referee: {args.games} game(s) per variant and pairing, variants {','.join(args.variants)}, "
          f"pairings {','.join(args.pairings)}, move cap {args.max_plies} plies, seed {args.seed}"
          + (", fresh processes" if args.fresh else "") + (", low clocks in wait mode" if args.low_clock else ""),
          flush=True)
    results, extra_faults, seconds = run(args)
    rows = tabulate(results)
    print()
    total = print_table(rows)
    print()
    print_move_times(results)
    for kind, _, _ in extra_faults:
        total[kind] += 1
    faults = {k: total[k] for k in FAULT_KINDS}
    repeated = duplicates(results)
    faults["duplicate"] = sum(repeated[p] for p in VARYING)
    print(f"\n{len(results)} games in {seconds:.0f} s; time losses {total['time']}; "
          + ", ".join(f"{k} {v}" for k, v in faults.items())
          + (f" (games repeated by pairing: {dict(repeated)})" if repeated else ""))
    if args.summary_json:
        with open(args.summary_json, "w") as out:
            json.dump({"games": len(results), "seconds": round(seconds, 1),
                       "time": total["time"], **faults, "repeated": dict(repeated),
                       "rows": {f"{v} {p}": dict(r) for (v, p), r in rows.items()}}, out, indent=1)
    return 1 if any(faults.values()) else 0


if __name__ == "__main__":
    sys.exit(main())
