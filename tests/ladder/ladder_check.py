#!/usr/bin/env python3
"""Checks the strength ladder (tools/ladder): its Elo arithmetic, its dead-
position rule, and a tiny ladder played end to end.

    ladder_check.py ORVANE ORVANE_RANDOM FAIRY_STOCKFISH
"""

import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
LADDER = os.path.join(HERE, "..", "..", "tools", "ladder")
sys.path[:0] = [LADDER, os.path.join(LADDER, "..", "referee"), os.path.join(LADDER, "..", "pylib")]

from orvane_games import insufficient  # noqa: E402
from rating import Match, fit        # noqa: E402
import neighbours                    # noqa: E402
import levels                        # noqa: E402

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


def near(value, want, slack=1.0):
    return value is not None and abs(value - want) <= slack


def match_figures():
    # (wins, draws, losses) -> Elo and interval ends, or the sweep's bound.
    cases = [
        ((150, 0, 50), 190.8, 135.5, 246.2),
        ((75, 50, 75), 0.0, -41.6, 41.6),       # draws narrow the interval of an even score
        ((100, 0, 100), 0.0, -48.0, 48.0),
        ((0, 1, 199), -1040.4, -1341.7, -739.1),  # one draw lifts a sweep to an estimate
    ]
    for counts, value, low, high in cases:
        est = Match(*counts).estimate()
        check(est is not None and near(est[0], value) and near(est[2], low) and near(est[3], high),
              f"match {counts}: {value:+.0f} [{low:+.0f}, {high:+.0f}], got {est}")
    for counts, bound in (((100, 0, 0), (">", 566.0)), ((0, 0, 100), ("<", -566.0)), ((1, 0, 0), (">", -234.0))):
        got = Match(*counts).bound()
        check(Match(*counts).estimate() is None and got[0] == bound[0] and near(got[1], bound[1]),
              f"sweep {counts} is only a bound {bound}, got {got}")


def ladder_fit():
    # The anchor is swept by b but scores against c, and b against c: b is
    # rated through c. d sweeps everyone it meets: only a lower bound.
    matches = {
        ("a", "b"): Match(0, 0, 40),
        ("a", "c"): Match(50, 0, 150),
        ("b", "c"): Match(150, 0, 50),
        ("d", "b"): Match(40, 0, 0),
    }
    r = fit(["a", "b", "c", "d"], matches, "a")
    check(r["a"].value == 0.0, "the anchor is 0")
    check(near(r["c"].value, 190.8, 0.5) and near(r["b"].value, 381.7, 0.5),
          f"a chain of scored matches rates the player the anchor never scored against "
          f"(c {r['c'].value}, b {r['b'].value})")
    check(r["b"].se > r["c"].se > 0, "the interval widens along the chain")
    b_high = r["b"].interval()[0]
    check(not r["d"].fitted and r["d"].upper is None and near(r["d"].lower, b_high + Match(40, 0, 0).bound()[1]),
          f"a player who only sweeps gets the bound over its opponent's interval end, got {r['d']}")


def neighbour_steps():
    # Levels given out of order still pair each with the next lower one; a
    # step is counted ahead from the higher level's side whatever its colour.
    check([(h.name, l.name) for h, l in neighbours.pairings([20, 0, 10, 10])]
          == [("orvane L10", "orvane L0"), ("orvane L20", "orvane L10")], "neighbour pairings sorted, no repeats")

    def game(first, second, white_first, result):
        white, black = (first, second) if white_first else (second, first)
        return {"variant": "chess", "first": first, "second": second, "white": white, "black": black,
                "result": result}
    records = [game("orvane L10", "orvane L0", True, "1-0"), game("orvane L10", "orvane L0", False, "1-0"),
               game("orvane L10", "orvane L0", False, "0-1"), game("orvane L10", "orvane L0", True, "1/2-1/2"),
               game("orvane L0", "orvane-random", True, "1-0")]
    text = neighbours.table(records, ["chess", "gothic"], [0, 10])
    check(text is not None and "| 0 → 10 | 62%, " in text and "(4) |" in text and "| 1 of 1 (0) |" in text
          and "gothic" not in text, f"neighbour table from the higher level's side, ladder games left out:\n{text}")
    check(neighbours.table(records[4:], ["chess"], [0, 10]) is None, "no neighbour table without neighbour games")

    # The joint fit: level 0 tied to the rated player, level 10 only through
    # level 0 and level 20 through both; levels 5 and 15 meet only each other.
    def games(first, second, wins, draws, losses):
        out = []
        for result, n in (("1-0", wins), ("1/2-1/2", draws), ("0-1", losses)):
            out += [game(first, second, True, result)] * n
        return out
    records = (games("orvane L0", "orvane-random", 50, 0, 50) + games("orvane L10", "orvane L0", 150, 0, 50)
               + games("orvane L20", "orvane L10", 150, 0, 50) + games("orvane L20", "orvane-random", 260, 0, 40)
               + games("orvane L15", "orvane L5", 10, 0, 10))
    joint = neighbours.joint_ratings(records, "chess", [0, 5, 10, 15, 20], {"orvane-random": 0.0})
    check(near(joint[0].value, 0.0, 25) and near(joint[10].value, 191, 40) and near(joint[20].value, 320, 25)
          and joint[0].value < joint[10].value < joint[20].value and joint[10].se > joint[20].se,
          f"joint fit through the neighbours: {[(n, r.text()) for n, r in joint.items()]}")
    check(not joint[5].fitted and not joint[15].fitted, "levels tied to no rated player stay unrated")


def blunder_sides():
    # Each side of a game between two levels counts for its own level, a
    # ladder game for its level only: a stand-in for orvane-deficits gives
    # every game the deficits 400 0 0 500 0 (white 400 0 0, black 0 500).
    with tempfile.TemporaryDirectory() as tmp:
        deficits = os.path.join(tmp, "deficits")
        with open(deficits, "w") as f:
            f.write("#!/bin/sh\nwhile read -r line; do echo 400 0 0 500 0; done\n")
        os.chmod(deficits, 0o755)
        game = {"variant": "chess", "start": "startpos", "moves": "e2e4 e7e5 g1f3 b8c6 f1c4"}
        records = [dict(game, first="orvane L10", second="orvane L0", white="orvane L0", black="orvane L10"),
                   dict(game, first="orvane L5", second="orvane-random", white="orvane L5", black="orvane-random")]
        rates = levels.blunder_rates(records, deficits)
    check(rates == {("chess", "orvane L0"): [1, 3], ("chess", "orvane L10"): [1, 2], ("chess", "orvane L5"): [1, 3]},
          f"blunders counted for each level's own moves, both sides of a game between levels: {rates}")


def dead_positions():
    cases = [
        ("8/8/4k3/8/8/3K4/8/8 w - - 0 1", True),
        ("8/8/4k3/8/8/3K4/6N1/8 w - - 0 1", True),
        ("8/8/4k3/8/8/3K4/5b2/8 b - - 0 1", True),
        ("8/2b5/4k3/8/8/3K4/5B2/8 w - - 0 1", True),       # bishops on one colour
        ("8/3b4/4k3/8/8/3K4/5B2/8 w - - 0 1", False),      # bishops on both colours
        ("8/8/4k3/8/8/3K4/5NN1/8 w - - 0 1", False),
        ("8/8/4k3/8/8/3K4/4P3/8 w - - 0 1", False),
        ("10/10/4k5/10/10/3K6/5A4/10 w - - 0 1", False),   # an archbishop mates alone
        ("10/10/4k5/10/10/3K6/8B1/10 w - - 0 1", True),
    ]
    for fen, dead in cases:
        check(insufficient(fen) == dead, f"{'dead' if dead else 'alive'}: {fen}")


def tiny_ladder(orvane, random_engine, fsf):
    with tempfile.TemporaryDirectory() as tmp:
        results, md, svg = (os.path.join(tmp, n) for n in ("games.jsonl", "strength.md", "strength.svg"))
        command = [sys.executable, os.path.join(LADDER, "ladder.py"), "--orvane", orvane,
                   "--random", random_engine, "--fsf", fsf, "--variants", "chess,fischerandom",
                   "--rungs=-20/1", "--games", "2", "--sweep", "0", "--max-plies", "200", "--seed", "7",
                   "--jobs", "2", "--results", results, "--markdown", md, "--svg", svg, "--quiet"]
        run = subprocess.run(command, capture_output=True, text=True, timeout=900)
        print(run.stdout[-3000:], run.stderr[-3000:], sep="\n")
        check(run.returncode == 0, "the tiny ladder ends without faults")
        records = [json.loads(line) for line in open(results)] if os.path.exists(results) else []
        check(len(records) == 12, f"12 games recorded, got {len(records)}")
        ended = {"checkmate", "stalemate", "fifty", "threefold", "material", "cap"}
        check(all(r["reason"] in ended and r["plies"] <= 200 for r in records),
              "every game ends by a rule of the game or the ply cap")
        by_pair = {}
        for r in records:
            by_pair.setdefault((r["variant"], r["first"], r["second"]), []).append(r)
        check(all(sorted(g["white"] for g in games) == sorted([games[0]["first"], games[0]["second"]])
                  for games in by_pair.values()), "colours alternate within each pairing")
        fischer = [r["start"] for r in records if r["variant"] == "fischerandom"]
        check(all(s.startswith("fen ") for s in fischer) and len(set(fischer)) > 1,
              "fischerandom games start from random setups")
        text = open(md).read() if os.path.exists(md) else ""
        check("| orvane-random | 0 (anchor) | 0 (anchor) |" in text and "| fsf -20/d1 |" in text,
              "the report has the ratings table")
        try:
            root = ET.parse(svg).getroot()
            check(root.tag.endswith("svg"), "the chart is an SVG")
        except (OSError, ET.ParseError) as e:
            check(False, f"the chart is an SVG ({e})")


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    match_figures()
    ladder_fit()
    neighbour_steps()
    blunder_sides()
    dead_positions()
    tiny_ladder(*sys.argv[1:])
    print(f"\n{len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
