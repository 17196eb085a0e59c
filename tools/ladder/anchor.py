"""The bridge to a public scale: orvane at one Skill Level against Debian's
stockfish with UCI_LimitStrength on and a fixed UCI_Elo, stockfish on a real
clock, every move judged as in the ladder.

    ladder.py --anchor --orvane build/release/orvane --random build/release/orvane-random \\
        --elo 1350 --tc 10+0.1 --games 100 --results build/ladder/anchor.jsonl

With --bridge RUNG,... stockfish plays those fairy-stockfish rungs of the
ladder instead ("0/1" is Skill Level 0 at depth 1), and the figure is its
rating on the ladder's scale (the rungs' ratings held fixed from --ladder, as
the levels ladder holds them): the levels' ratings minus that, plus the
UCI_Elo, put the levels on stockfish's scale, the rungs' own errors
cancelling out.

Stockfish's UCI_Elo is calibrated against CCRL 40/4 at 60 s + 0.6 s a game;
--tc sets the clock used here (minutes are not accepted: seconds+seconds).
orvane answers at once whatever its clock. The figure is orvane's Elo on
stockfish's scale: the UCI_Elo plus the match's Elo difference, with the
match's 95% interval (rating.py). Games lost on time are counted apart.
"""

import argparse
import json
import time

import math

from games import Player, level, rung, schedule
from levels import ladder_ratings
from rating import Match, Z95, signed


def parse_args(argv):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--orvane", required=True)
    p.add_argument("--random", default="", help="unused here; accepted for the ladder's command line")
    p.add_argument("--stockfish", default="/usr/games/stockfish")
    p.add_argument("--fsf", default="/usr/games/fairy-stockfish", help="the referee")
    p.add_argument("--level", type=int, default=20, help="orvane's Skill Level")
    p.add_argument("--elo", type=int, default=1350, help="stockfish's UCI_Elo")
    p.add_argument("--tc", default="10+0.1", help="stockfish's clock: seconds+increment")
    p.add_argument("--overhead", type=int, default=100,
                   help="stockfish's Move Overhead (ms): what it keeps for the pipe and a busy machine")
    p.add_argument("--variants", default="chess", help="chess and/or fischerandom")
    p.add_argument("--games", type=int, default=100, help="games per variant (even)")
    p.add_argument("--jobs", type=int, default=1)
    p.add_argument("--seed", default="1")
    p.add_argument("--max-plies", type=int, default=400)
    p.add_argument("--move-timeout", type=float, default=15.0)
    p.add_argument("--max-minutes", type=float, default=0)
    p.add_argument("--results", required=True)
    p.add_argument("--resume", action="store_true")
    p.add_argument("--report-only", action="store_true")
    p.add_argument("--quiet", action="store_true")
    p.add_argument("--bridge", help="comma-separated rungs (SKILL/DEPTH) for stockfish to play instead of orvane")
    p.add_argument("--ladder", default="doc/strength.md", help="the ladder report whose rung ratings --bridge uses")
    args = p.parse_args(argv)
    base, _, inc = args.tc.partition("+")
    args.clock = (round(1000 * float(base)), round(1000 * float(inc or 0)))
    args.variants = [v for v in args.variants.split(",") if v]
    if args.games < 2 or args.games % 2:
        p.error("--games must be even")
    return args


def counts(records, first, second):
    c = [0, 0, 0]
    for r in records:
        if (r["first"], r["second"]) != (first, second):
            continue
        white = {"1-0": 1.0, "0-1": 0.0, "1/2-1/2": 0.5}[r["result"]]
        s = white if r["white"] == first else 1.0 - white
        c[{1.0: 0, 0.5: 1, 0.0: 2}[s]] += 1
    return Match(*c)


def bridge_report(args, records, sf, rungs):
    """Stockfish's rating on the ladder's scale per variant, from its matches with the rungs."""
    fixed_all = ladder_ratings(args.ladder)
    for v in args.variants:
        here = [r for r in records if r["variant"] == v]
        num = den = 0.0
        for r in rungs:
            m = counts(here, sf.name, r.name)
            if not m.games:
                continue
            est = m.estimate()
            timeouts = sum(1 for x in here if x["second"] == r.name and x["reason"] == "time")
            print(f"{v}: {sf.name} - {r.name} ({signed(fixed_all[v][r.name])}) at {args.tc}: +{m.wins} ={m.draws} "
                  f"-{m.losses} of {m.games} ({100 * m.score:.1f}%), Elo difference {m.text()}; "
                  f"stockfish lost {timeouts} on time")
            if est:
                w = 1.0 / est[1] ** 2
                num += w * (fixed_all[v][r.name] + est[0])
                den += w
        if den:
            print(f"{v}: {sf.name} on the ladder's scale {signed(num / den)} ± {Z95 / math.sqrt(den):.0f}")


def main(argv, play, load):
    args = parse_args(argv)
    sf = Player(f"stockfish {args.elo}", "stockfish", elo=args.elo, clock=args.clock, overhead=args.overhead)
    ours = level(args.level)
    if args.bridge:
        rungs = [rung(x) for x in args.bridge.split(",") if x]
        records = load(args.results) if (args.resume or args.report_only) else []
        if not args.report_only:
            deadline = time.monotonic() + 60 * args.max_minutes if args.max_minutes else None
            done = {(r["variant"], r["first"], r["second"], r["index"][3]) for r in records}
            pairs = [(sf, r) for r in rungs]
            with open(args.results, "a" if args.resume else "w") as out:
                new, _, _ = play(args, schedule(args.variants, pairs, args.games, args.seed), done, out, deadline)
            records += new
        bridge_report(args, records, sf, rungs)
        return 0
    records = load(args.results) if (args.resume or args.report_only) else []
    started = time.monotonic()
    if not args.report_only:
        deadline = started + 60 * args.max_minutes if args.max_minutes else None
        done = {(r["variant"], r["first"], r["second"], r["index"][3]) for r in records}
        with open(args.results, "a" if args.resume else "w") as out:
            new, _, _ = play(args, schedule(args.variants, [(ours, sf)], args.games, args.seed), done, out, deadline)
        records += new
    for v in args.variants:
        here = [r for r in records if r["variant"] == v and r["first"] == ours.name]
        m = counts(here, ours.name, sf.name)
        if not m.games:
            continue
        timeouts = sum(1 for r in here if r["reason"] == "time")
        est = m.estimate()
        scale = (f"{signed(args.elo + est[0])} [{signed(args.elo + est[2])}, {signed(args.elo + est[3])}]"
                 if est else f"{m.text()} from {args.elo}")
        print(f"{v}: {ours.name} - {sf.name} at {args.tc}: +{m.wins} ={m.draws} -{m.losses} of {m.games} "
              f"({100 * m.score:.1f}%), Elo difference {m.text()}; {ours.name} on stockfish's scale {scale}; "
              f"games lost on time {timeouts}")
    print(json.dumps({"seconds": round(time.monotonic() - started)}))
    return 0
