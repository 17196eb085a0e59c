#!/usr/bin/env python3
"""Measures playing strength: orvane and orvane-random against a ladder of
fairy-stockfish levels and against each other, every move judged, Elo ratings
anchored on orvane-random = 0.

    ladder.py --orvane build/release/orvane --random build/release/orvane-random \\
        --markdown doc/strength.md --svg doc/strength.svg

Rungs are "SKILL/DEPTH": fairy-stockfish with that Skill Level, moving on
"go depth DEPTH". Each variant plays, per rung, orvane-random and orvane against
it and the rung against the next one up, and orvane against orvane-random,
--games games each (in pairs from one start, colours swapped). Every finished game is appended to --results (JSON
lines); with --resume the games already there are not played again, and
--report-only writes the figures from that file alone.

With --levels, orvane plays at each Skill Level given against the ladder's
rated players instead (tools/ladder/levels.py tells how); with --anchor, one
level plays Debian's stockfish at a fixed UCI_Elo on a clock
(tools/ladder/anchor.py).

Exit status 1 when a game saw an illegal move, a malformed line, a crash or a
stall; 2 on a usage error.
"""

import argparse
import datetime
import json
import os
import shlex
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.join(HERE, "..", "referee"), os.path.join(HERE, "..", "pylib")]

from games import ORVANE, OUR_GO, RANDOM, Worker, rung, schedule   # noqa: E402
from orvane_games import run_pool                                   # noqa: E402
from orvane_uci import EngineFault                                  # noqa: E402
from positions import VARIANTS                                      # noqa: E402
import report                                                       # noqa: E402

DEFAULT_RUNGS = "-20/1,-5/1,-3/1,0/1,10/1,20/1"
FAULTS = ("illegal", "malformed", "crash", "stall")


def parse_args(argv):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--orvane", help="command line of orvane")
    p.add_argument("--random", help="command line of orvane-random")
    p.add_argument("--fsf", default="/usr/games/fairy-stockfish", help="fairy-stockfish program")
    p.add_argument("--variants", default=",".join(VARIANTS), help="comma-separated list")
    p.add_argument("--rungs", default=DEFAULT_RUNGS, help="fairy-stockfish levels, SKILL/DEPTH, weakest first")
    p.add_argument("--games", type=int, default=150, help="games per variant and pairing (even)")
    p.add_argument("--sweep", type=int, default=20,
                   help="stop a pairing after this many games when one side scored every point (even; 0: never)")
    p.add_argument("--max-plies", type=int, default=400, help="games reaching this many plies are drawn")
    p.add_argument("--jobs", type=int, default=2, help="games played at once")
    p.add_argument("--seed", default="1", help="seed of the schedule and the random setups")
    p.add_argument("--move-timeout", type=float, default=15.0, help="seconds allowed for bestmove")
    p.add_argument("--max-minutes", type=float, default=0,
                   help="start no game after this many minutes (0: no limit); the report covers the games played")
    p.add_argument("--results", help="append every game here (JSON lines)")
    p.add_argument("--resume", action="store_true", help="skip the games already in --results")
    p.add_argument("--report-only", action="store_true", help="figures from --results, no games")
    p.add_argument("--markdown", help="write the Markdown report here")
    p.add_argument("--svg", help="write the chart here")
    p.add_argument("--note", action="append", default=[], help="a line for the report's header (repeatable)")
    p.add_argument("--quiet", action="store_true", help="no line per game")
    args = p.parse_args(argv)
    args.variants = [v for v in args.variants.split(",") if v]
    for v in args.variants:
        if v not in VARIANTS:
            p.error(f"unknown variant {v}")
    try:
        args.rungs = [rung(s) for s in args.rungs.split(",") if s]
    except ValueError as e:
        p.error(str(e))
    if args.games < 2 or args.games % 2 or args.sweep % 2 or args.sweep < 0:
        p.error("--games and --sweep must be even (games come in colour-swapped pairs)")
    if (args.resume or args.report_only) and not args.results:
        p.error("--resume and --report-only need --results")
    if not args.report_only and not (args.orvane and args.random):
        p.error("--orvane and --random are needed to play")
    if args.svg and not report.can_chart():
        p.error(f"--svg needs Debian's python3-matplotlib, which {sys.executable} cannot import "
                "(run the script with /usr/bin/python3)")
    return args


def pairings(rungs):
    """(first, second) of every match: the two programs, each rung against
    both, and each rung against the next, which chains the rungs that sweep
    our programs."""
    out = [(ORVANE, RANDOM)]
    for r in rungs:
        out += [(RANDOM, r), (ORVANE, r)]
    out += list(zip(rungs, rungs[1:]))
    return out


def anchor_links(rungs):
    """The pairings that tie the ladder to orvane-random: orvane-random scores
    little against anyone, so they never stop early, or the anchor could be
    left joined to nobody."""
    return {(ORVANE.name, RANDOM.name)} | {(RANDOM.name, r.name) for r in rungs[:2]}


def players(rungs):
    return [RANDOM.name, ORVANE.name] + [r.name for r in rungs]


def load(path):
    """The records of a results file; a last line cut short by a killed run is dropped."""
    if not path or not os.path.exists(path):
        return []
    records = []
    with open(path) as f:
        for line in f:
            try:
                records.append(json.loads(line))
            except json.JSONDecodeError:
                print(f"ladder: skipping an unreadable line of {path}", file=sys.stderr)
    return records


def key(record):
    return (record["variant"], record["first"], record["second"], record["index"][3])


def play(args, configs, done, out, deadline):
    """Plays the configurations not in done, round by round (a colour-swapped
    pair of every variant and pairing, then the next), so that a run cut short
    by the deadline (monotonic seconds or None) still covers every pairing
    alike; returns (records, faults seen, configurations left)."""
    todo = [c for c in sorted(configs, key=lambda c: c.index[3] // 2)
            if (c.variant, c.pairing[0], c.pairing[1], c.index[3]) not in done]
    total = len(todo)
    records, faults = [], []
    paths = {"orvane": args.orvane, "random": args.random, "fsf": args.fsf,
             "stockfish": getattr(args, "stockfish", None)}

    def print_faults(found):
        for kind, who, text in found:
            print(f"  FAULT {kind} by {who}: {text}", flush=True)

    def play_one(worker, cfg):
        try:
            res = worker.play(cfg)
        except (EngineFault, RuntimeError) as f:
            # The referee failed: the game does not count; a fresh referee goes on.
            worker.restart_judge()

            def referee_failed():
                faults.append(("referee", "", str(f)))
                print(f"  REFEREE FAILED in {cfg.index}: {f}", flush=True)
            return referee_failed
        rec = res.record()

        def record():
            records.append(rec)
            faults.extend(res.faults)
            if out:
                out.write(json.dumps(rec) + "\n")
                out.flush()
            if not args.quiet:
                print(f"[{len(records)}/{total}] {cfg.variant:12} {cfg.white.name:14} - "
                      f"{cfg.black.name:14} {res.result:7} {res.reason:10} {res.plies:4} plies", flush=True)
            print_faults(res.faults)
        return record

    def finish(worker):
        faults.extend(worker.quit_faults)
        print_faults(worker.quit_faults)

    left = run_pool(todo, args.jobs, lambda: Worker(paths, args.max_plies, args.move_timeout), play_one, finish,
                    deadline)
    return records, faults, left


def swept(records, variant, first, second):
    """True when one side scored every point of the pairing's games so far."""
    scores = set()
    for r in records:
        if (r["variant"], r["first"], r["second"]) == (variant, first, second):
            white = {"1-0": 1.0, "0-1": 0.0, "1/2-1/2": 0.5}[r["result"]]
            scores.add(white if r["white"] == first else 1.0 - white)
    return len(scores) == 1 and scores != {0.5}


def build_type(where):
    """", Release build" and the like, from the CMake cache beside the program."""
    try:
        with open(os.path.join(where, "CMakeCache.txt")) as f:
            for line in f:
                if line.startswith("CMAKE_BUILD_TYPE:"):
                    return f", {line.split('=', 1)[1].strip()} build"
    except OSError:
        pass
    return ""


def measured(args):
    """The engine sources measured: the last commit that changed them, seen
    from the directory of the orvane program (tool and document commits after
    it change nothing that plays)."""
    where = os.path.dirname(os.path.abspath(shlex.split(args.orvane or "x")[0]))
    sources = ["src", "CMakeLists.txt"]
    try:
        root = subprocess.run(["git", "-C", where, "rev-parse", "--show-toplevel"],
                              capture_output=True, text=True, timeout=10).stdout.strip()
        head = subprocess.run(["git", "-C", root, "log", "-1", "--format=%h (%ad)", "--date=short", "--"]
                              + sources, capture_output=True, text=True, timeout=10)
        dirty = subprocess.run(["git", "-C", root, "status", "--porcelain", "--untracked-files=no", "--"]
                               + sources, capture_output=True, text=True, timeout=10)
        if root and head.returncode == 0 and head.stdout.strip():
            return (f"engine sources of commit {head.stdout.strip()}{build_type(where)}"
                    + (", with local changes" if dirty.stdout.strip() else ""))
    except (OSError, subprocess.TimeoutExpired):
        pass
    return "unknown commit"


def fsf_version(path):
    try:
        out = subprocess.run([path], input="quit\n", capture_output=True, text=True, timeout=10).stdout
        return out.splitlines()[0].strip()
    except (OSError, subprocess.TimeoutExpired, IndexError):
        return path


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if "--anchor" in argv:
        import anchor
        return anchor.main([a for a in argv if a != "--anchor"], play, load)
    if any(a == "--levels" or a.startswith("--levels=") for a in argv):
        import levels
        probe = argparse.Namespace(orvane=next((argv[i + 1] for i, a in enumerate(argv[:-1]) if a == "--orvane"), None))
        return levels.main(argv, play, load, measured(probe))
    args = parse_args(argv)
    everyone = players(args.rungs)
    records = load(args.results) if (args.resume or args.report_only) else []
    done = set()
    faults = [(kind, who, text) for r in records for kind, who, text in r["faults"]]
    started = time.monotonic()
    began = datetime.datetime.now(datetime.timezone.utc)
    deadline = started + 60 * args.max_minutes if args.max_minutes else None
    unplayed = 0
    if not args.report_only:
        print(f"ladder: {args.games} games per pairing (sweeps stop after {args.sweep}), variants "
              f"{','.join(args.variants)}, rungs {','.join(r.name for r in args.rungs)}, "
              f"cap {args.max_plies} plies, seed {args.seed}", flush=True)
        out = open(args.results, "a" if args.resume else "w") if args.results else None
        done = {key(r) for r in records}
        try:
            pairs = pairings(args.rungs)
            first = min(args.sweep, args.games) if args.sweep else args.games
            new, bad, left = play(args, schedule(args.variants, pairs, first, args.seed), done, out, deadline)
            records += new
            faults += bad
            unplayed += left
            if first < args.games:
                rest = []
                for v in args.variants:
                    open_pairs = [(a, b) for a, b in pairs if (a.name, b.name) in anchor_links(args.rungs)
                                  or not swept(records, v, a.name, b.name)]
                    rest += schedule([v], open_pairs, args.games - first, args.seed, offset=first)
                new, bad, left = play(args, rest, done, out, deadline)
                records += new
                faults += bad
                unplayed += left
        finally:
            if out:
                out.close()
    seconds = time.monotonic() - started
    records = [r for r in records if r["variant"] in args.variants]
    seen = [n for r in records for n in (r["first"], r["second"])]
    names = [p for p in everyone if p in seen]
    names += [p for p in dict.fromkeys(seen) if p not in names]
    meta = {
        "measured": measured(args),
        "duration": None if args.report_only else str(datetime.timedelta(seconds=round(seconds))),
        "span": f"{began:%Y-%m-%d %H:%M} to {datetime.datetime.now(datetime.timezone.utc):%H:%M} UTC",
        "notes": args.note,
        "jobs": args.jobs, "seed": args.seed, "fsf": fsf_version(args.fsf),
        "command": " ".join(shlex.quote(a) for a in ["/usr/bin/python3", "tools/ladder/ladder.py"] + argv),
        "our_go": OUR_GO, "move_timeout": args.move_timeout, "max_plies": args.max_plies,
        "sweep": args.sweep, "unplayed": unplayed, "resumed": bool(args.resume and done),
    }
    text, ratings, relative = report.markdown(records, names, meta)
    print()
    print(report.rating_table(ratings, names))
    print()
    print(report.rating_table(relative, names))
    print()
    print(report.match_table(report.matches_by_variant(records)))
    if args.markdown:
        with open(args.markdown, "w") as f:
            f.write(text)
    if args.svg:
        report.chart([(ratings, report.ANCHOR, "Ladder anchored on orvane-random"),
                      (relative, "orvane", "The same, anchored on orvane")], names, args.svg)
    counted = [f for f in faults if f[0] in FAULTS or f[0] == "referee"]
    print(f"\n{len(records)} games, {seconds:.0f} s; faults: {len(counted)}")
    return 1 if counted else 0


if __name__ == "__main__":
    sys.exit(main())
