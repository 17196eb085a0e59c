"""Neighbouring levels against each other: each level plays the next lower
level of --levels directly, so that their order rests on their own games
and not on the ladder's fixed ratings, whose errors move one level and not
its neighbour when the two meet different opponents.

    ladder.py --levels 0,1,...,20 --neighbours 100 --resume --results FILE ...

A run with --neighbours plays only these games (the ladder games are a run
without it); the report shows them whenever the results hold some.
"""

import math

from games import is_level, level, schedule, score_of
from rating import Match, Rating, Z95, solve


def pairings(levels):
    """(higher, lower) for each pair of consecutive levels."""
    ordered = sorted(set(levels))
    return [(level(high), level(low)) for low, high in zip(ordered, ordered[1:])]


def is_neighbour_game(record):
    """True for a game between two levels (the ladder's games meet a rated player)."""
    return is_level(record["second"])


def configs(variants, levels, games, seed, records):
    """The games still to play so that every pairing has `games` games per variant."""
    out = []
    for v in variants:
        for high, low in pairings(levels):
            played = sum(1 for r in records if (r["variant"], r["first"], r["second"]) == (v, high.name, low.name))
            if games > played:
                out += schedule([v], [(high, low)], games - played, seed, offset=played)
    return out


def match(records, variant, high, low):
    c = [0, 0, 0]
    for r in records:
        if (r["variant"], r["first"], r["second"]) != (variant, high.name, low.name):
            continue
        c[{1.0: 0, 0.5: 1, 0.0: 2}[score_of(r, high.name)]] += 1
    return Match(*c)


def cell(m):
    """The higher level's score and Elo difference over the lower one."""
    if not m.games:
        return "-"
    est = m.estimate()
    elo = f"{est[0]:+.0f} ± {Z95 * est[1]:.0f}" if est else m.text()
    return f"{100 * m.score:.0f}%, {elo} ({m.games})"


def table(records, variants, levels):
    """Markdown: per step and variant, the higher level's score and Elo over the
    lower, then per variant the steps where the higher level scored more than
    half, and those where it did so beyond the 95% interval. None when the
    records hold no game between levels."""
    steps = pairings(levels)
    variants = [v for v in variants if any(r["variant"] == v and is_neighbour_game(r) for r in records)]
    if not variants:
        return None
    lines = ["| step | " + " | ".join(variants) + " |", "|---|" + "---|" * len(variants)]
    ahead = {v: [0, 0, 0] for v in variants}
    for high, low in steps:
        cells = []
        for v in variants:
            m = match(records, v, high, low)
            cells.append(cell(m))
            if m.games:
                ahead[v][2] += 1
                ahead[v][0] += m.score > 0.5
                ahead[v][1] += m.score_interval()[0] > 0.5
        lines.append(f"| {low.name[8:]} → {high.name[8:]} | " + " | ".join(cells) + " |")
    lines.append("| higher level ahead (beyond 95%) | "
                 + " | ".join(f"{a} of {n} ({b})" for a, b, n in (ahead[v] for v in variants)) + " |")
    return "\n".join(lines)


def joint_ratings(records, variant, levels, fixed):
    """{level: Rating} from all the levels' games in variant, fitted together by
    weighted least squares as the ladder fits its players: a game against a
    rated player ties the level to that player's fixed rating, a game against
    another level ties the two levels' difference (weights 1/error^2). A
    level's interval so rests on its neighbours' games too. Sweeps, which give
    only a bound, are left out; a level with no estimate is unrated."""
    names = {level(n).name: n for n in levels}
    counts = {}
    for r in records:
        if r["variant"] != variant or r["first"] not in names:
            continue
        if r["second"] not in names and r["second"] not in fixed:
            continue
        c = counts.setdefault((r["first"], r["second"]), [0, 0, 0])
        c[{1.0: 0, 0.5: 1, 0.0: 2}[score_of(r, r["first"])]] += 1
    rows = []
    for (first, second), c in counts.items():
        est = Match(*c).estimate()
        if est is None:
            continue
        w = 1.0 / (est[1] * est[1])
        if second in names:
            rows.append(({first: 1.0, second: -1.0}, est[0], w))
        else:
            rows.append(({first: 1.0}, est[0] + fixed[second], w))
    # Only levels a chain of estimates ties to a rated player have a rating.
    tied, grown = {name for x, _, _ in rows if len(x) == 1 for name in x}, True
    while grown:
        grown = False
        for x, _, _ in rows:
            if len(x) == 2 and len(tied & x.keys()) == 1:
                tied |= x.keys()
                grown = True
    rows = [row for row in rows if row[0].keys() <= tied]
    index = {name: i for i, name in enumerate(sorted(tied))}
    size = len(index)
    normal = [[0.0] * size for _ in range(size)]
    rhs = [0.0] * size
    for x, y, w in rows:
        for a, xa in x.items():
            rhs[index[a]] += w * xa * y
            for b, xb in x.items():
                normal[index[a]][index[b]] += w * xa * xb
    out = {n: Rating() for n in levels}
    if size:
        values, cov = solve(normal, rhs)
        for name, i in index.items():
            out[names[name]] = Rating(values[i], math.sqrt(max(cov[i][i], 0.0)))
    return out
