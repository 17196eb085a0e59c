"""The levels ladder: orvane at each Skill Level against the rated players of
the ladder (orvane-random and the fairy-stockfish rungs, their ratings read
from the ladder's report and held fixed), and the blunder rate of each level.

    ladder.py --levels 0,1,...,20 --orvane build/release/orvane \\
        --random build/release/orvane-random --ladder doc/strength.md \\
        --results build/ladder/levels.jsonl --markdown doc/levels.md

Opponents. A level plays the two rated players nearest to where it is
expected: first --probe games against the two nearest to an even spread
between orvane-random (level 0) and orvane (level 20), then the rest of its
games against the two nearest to what those games showed. The key levels
(--key-levels) play --games games against each, the others --level-games.

Elo. A level's rating is the weighted mean, over its matches, of the
opponent's fixed rating plus the match's Elo difference (weights 1/error^2);
its interval is from its own games only: the ladder's ratings it rests on
carry their own intervals (see the ladder), which move every level alike.

Blunder rate. Every move a level played is scored by orvane-deficits: the
exact three-ply score of the best move less that of the move played. A
blunder gives away 300 or more.
"""

import argparse
import json
import math
import os
import re
import subprocess

import neighbours
import report
from games import ORVANE, RANDOM, is_level, level, rung, schedule, score_of
from rating import Match, Rating, Z95, elo

BLUNDER = 300


def ladder_ratings(path):
    """{variant: {player: Elo}} from the first rating table of a ladder report;
    players that table shows only bounded are left out."""
    with open(path) as f:
        lines = f.read().split("## Ratings", 1)[1].splitlines()
    table = []
    for line in lines:
        if line.startswith("|"):
            table.append(line)
        elif table:
            break
    variants = [c.strip() for c in table[0].strip("|").split("|")][1:]
    out = {v: {} for v in variants}
    for row in table[2:]:
        cells = [c.strip() for c in row.strip("|").split("|")]
        for v, cell in zip(variants, cells[1:]):
            m = re.fullmatch(r"([+-]?\d+) ± \d+|0 \(anchor\)", cell)
            if m:
                out[v][cells[0]] = float(m.group(1) or 0)
    return out


def parse_args(argv):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--levels", required=True, help="comma-separated levels, e.g. 0,1,2,...,20")
    p.add_argument("--key-levels", default="0,5,10,15,20", help="levels measured to the full --games")
    p.add_argument("--orvane", help="command line of orvane")
    p.add_argument("--random", help="command line of orvane-random")
    p.add_argument("--deficits", help="orvane-deficits (default: tools/orvane-deficits beside orvane)")
    p.add_argument("--fsf", default="/usr/games/fairy-stockfish", help="fairy-stockfish program")
    p.add_argument("--ladder", default="doc/strength.md", help="the ladder report whose ratings are held fixed")
    p.add_argument("--variants", default="chess,fischerandom,capablanca,gothic,caparandom")
    p.add_argument("--rungs", default="-20/1,-5/1,-3/1,0/1,10/1,20/1", help="the rungs that may be opponents")
    p.add_argument("--games", type=int, default=100, help="games of a key level against each opponent (even)")
    p.add_argument("--level-games", type=int, default=10, help="games of another level against each opponent")
    p.add_argument("--probe", type=int, default=10, help="first games against each expected opponent (even)")
    p.add_argument("--neighbours", type=int, default=0,
                   help="play only this many games of each level against the next lower one (even)")
    p.add_argument("--max-plies", type=int, default=400)
    p.add_argument("--jobs", type=int, default=2)
    p.add_argument("--seed", default="1")
    p.add_argument("--move-timeout", type=float, default=15.0)
    p.add_argument("--max-minutes", type=float, default=0)
    p.add_argument("--results", required=True, help="every game is appended here (JSON lines)")
    p.add_argument("--resume", action="store_true")
    p.add_argument("--report-only", action="store_true")
    p.add_argument("--markdown", help="write the levels report here")
    p.add_argument("--svg", help="write the chart here")
    p.add_argument("--json", help="write the Elo per level for the web page here (page_elos)")
    p.add_argument("--note", action="append", default=[])
    p.add_argument("--quiet", action="store_true")
    p.add_argument("--shift", action="append", default=[],
                   help="VARIANT=ELO: level 20's Elo on a public scale (the stockfish anchor); "
                        "the UCI_Elo table then shifts that variant's levels onto it")
    args = p.parse_args(argv)
    args.levels = [int(x) for x in args.levels.split(",") if x]
    args.key_levels = {int(x) for x in args.key_levels.split(",") if x}
    args.variants = [v for v in args.variants.split(",") if v]
    args.rungs = [rung(s) for s in args.rungs.split(",") if s]
    for n in (args.games, args.level_games, args.probe):
        if n < 2 or n % 2:
            p.error("--games, --level-games and --probe must be even and at least 2")
    if args.neighbours < 0 or args.neighbours % 2:
        p.error("--neighbours must be even")
    return args


def opponents_near(expected, fixed, candidates):
    """The two rated candidates nearest to expected."""
    rated = [c for c in candidates if c.name in fixed]
    return sorted(rated, key=lambda c: abs(fixed[c.name] - expected))[:2]


def smoothed_estimate(records, name, fixed):
    """Where a level stands after a few games: the mean over its opponents of
    their rating plus the Elo of a score pulled half a game towards 50%."""
    points, games = {}, {}
    for r in records:
        if r["first"] != name:
            continue
        s = score_of(r, name)
        points[r["second"]] = points.get(r["second"], 0.0) + s
        games[r["second"]] = games.get(r["second"], 0) + 1
    est = [(fixed[o] + elo((points[o] + 0.5) / (games[o] + 1)), games[o]) for o in games if o in fixed]
    if not est:
        return None
    return sum(e * n for e, n in est) / sum(n for _, n in est)


def level_rating(matches, fixed):
    """Rating of a level from {opponent: Match} against fixed ratings."""
    num = den = 0.0
    lower = upper = None
    for opp, m in matches.items():
        est = m.estimate()
        if est is not None:
            w = 1.0 / (est[1] * est[1])
            num += w * (fixed[opp] + est[0])
            den += w
            continue
        b = m.bound()
        if b and b[0] == ">":
            lower = max(lower or -1e9, fixed[opp] + b[1])
        elif b:
            upper = min(upper or 1e9, fixed[opp] + b[1])
    if den:
        return Rating(num / den, math.sqrt(1.0 / den))
    return Rating(lower=lower, upper=upper)


def blunder_rates(records, deficits_path):
    """{(variant, level name): (blunders, moves)} from the moves each level
    played, in its games against the ladder and against other levels (both
    sides of a game between two levels count, each for its own level)."""
    games = [r for r in records if is_level(r["first"])]
    text = "".join(f"{r['variant']}|{r['start']}|{r['moves']}\n" for r in games)
    out = subprocess.run([deficits_path], input=text, capture_output=True, text=True, check=True).stdout
    counts = {}
    for r, line in zip(games, out.splitlines()):
        values = line.split()
        for name in {r["first"], r["second"]}:
            if not is_level(name):
                continue
            side = 0 if r["white"] == name else 1
            mine = [int(x) for i, x in enumerate(values) if i % 2 == side and x != "?"]
            c = counts.setdefault((r["variant"], name), [0, 0])
            c[0] += sum(1 for d in mine if d >= BLUNDER)
            c[1] += len(mine)
    return counts


def main(argv, play, load, measured):
    """play(args, configs, done, out, deadline) and load(path) are the ladder's."""
    import time
    args = parse_args(argv)
    fixed_all = ladder_ratings(args.ladder)
    candidates = [RANDOM] + args.rungs
    records = load(args.results) if (args.resume or args.report_only) else []
    started = time.monotonic()
    deadline = started + 60 * args.max_minutes if args.max_minutes else None
    if args.neighbours and not args.report_only:
        done = {(r["variant"], r["first"], r["second"], r["index"][3]) for r in records}
        with open(args.results, "a" if args.resume else "w") as out:
            configs = neighbours.configs(args.variants, args.levels, args.neighbours, args.seed, records)
            new, _, _ = play(args, configs, done, out, deadline)
            records += new
    elif not args.report_only:
        done = {(r["variant"], r["first"], r["second"], r["index"][3]) for r in records}
        with open(args.results, "a" if args.resume else "w") as out:
            # Round 1: the probes, against the opponents an even spread expects.
            configs = []
            for v in args.variants:
                fixed = fixed_all[v]
                for n in args.levels:
                    expected = fixed[ORVANE.name] * n / 20
                    pairs = [(level(n), o) for o in opponents_near(expected, fixed, candidates)]
                    configs += schedule([v], pairs, args.probe, args.seed)
            new, _, _ = play(args, configs, done, out, deadline)
            records += new
            # Round 2: the rest, against the opponents the probes point to.
            configs = []
            for v in args.variants:
                fixed = fixed_all[v]
                here = [r for r in records if r["variant"] == v]
                for n in args.levels:
                    total = args.games if n in args.key_levels else args.level_games
                    est = smoothed_estimate(here, level(n).name, fixed)
                    if est is None:
                        continue
                    for o in opponents_near(est, fixed, candidates):
                        played = sum(1 for r in here if (r["first"], r["second"]) == (level(n).name, o.name))
                        if total > played:
                            configs += schedule([v], [(level(n), o)], total - played, args.seed, offset=played)
            new, _, _ = play(args, configs, done, out, deadline)
            records += new
    deficits = args.deficits or os.path.join(os.path.dirname(args.orvane or "build/release/orvane"),
                                             "tools", "orvane-deficits")
    ladder_games = [r for r in records if not neighbours.is_neighbour_game(r)]
    rates = blunder_rates(records, deficits)
    table = levels_table(ladder_games, args, fixed_all, rates)
    table["neighbours"] = neighbours.table(records, args.variants, args.levels)
    print(table["markdown"])
    print()
    if table["neighbours"]:
        add_joint(table, records, args, fixed_all)
        print(table["neighbours"])
        print()
        print(table["joint_markdown"])
        print()
    print(elo_table(table, args))
    if args.markdown:
        with open(args.markdown, "w") as f:
            f.write(report_text(table, args, measured, records, time.monotonic() - started))
    if args.svg:
        chart(table, args.svg)
    if args.json:
        with open(args.json, "w") as f:
            json.dump(page_elos(table, args), f, indent=1)
            f.write("\n")
    return 0


def levels_table(records, args, fixed_all, rates):
    """Ratings and blunder rates per level and variant."""
    variants = [v for v in args.variants if any(r["variant"] == v for r in records)]
    ratings, games = {}, {}
    for v in variants:
        for n in args.levels:
            name = level(n).name
            matches = {}
            for r in records:
                if r["variant"] == v and r["first"] == name:
                    c = matches.setdefault(r["second"], [0, 0, 0])
                    c[{1.0: 0, 0.5: 1, 0.0: 2}[score_of(r, name)]] += 1
            ms = {o: Match(*c) for o, c in matches.items()}
            ratings[(v, n)] = level_rating(ms, fixed_all[v]) if ms else Rating()
            games[(v, n)] = sum(m.games for m in ms.values())
    lines = ["| level | " + " | ".join(variants) + " |", "|---|" + "---|" * len(variants)]
    for n in args.levels:
        cells = []
        for v in variants:
            b, moves = rates.get((v, level(n).name), (0, 0))
            rate = f"{100 * b / moves:.1f}%" if moves else "-"
            cells.append(f"{ratings[(v, n)].text()} / {rate} ({games[(v, n)]})")
        lines.append(f"| {n} | " + " | ".join(cells) + " |")
    return {"markdown": "\n".join(lines), "ratings": ratings, "rates": rates, "variants": variants,
            "games": games}


def add_joint(table, records, args, fixed_all):
    """The levels fitted on all their games (the ladder's and each other's):
    table["joint"] {(variant, level): Rating}, and its Markdown, whose last row
    names the steps where a level stands below the one under it. The UCI_Elo
    table and the page's Elos then come from these ratings."""
    joint = {}
    for v in table["variants"]:
        for n, r in neighbours.joint_ratings(records, v, args.levels, fixed_all[v]).items():
            joint[(v, n)] = r
    played = {}
    for r in records:
        for name in {r["first"], r["second"]}:
            played[(r["variant"], name)] = played.get((r["variant"], name), 0) + 1
    lines = ["| level | " + " | ".join(table["variants"]) + " |", "|---|" + "---|" * len(table["variants"])]
    for n in args.levels:
        cells = []
        for v in table["variants"]:
            b, moves = table["rates"].get((v, level(n).name), (0, 0))
            rate = f"{100 * b / moves:.1f}%" if moves else "-"
            cells.append(f"{joint[(v, n)].text()} / {rate} ({played.get((v, level(n).name), 0)})")
        lines.append(f"| {n} | " + " | ".join(cells) + " |")
    falls, summaries = [], []
    for v in table["variants"]:
        rated = [(n, joint[(v, n)].value) for n in args.levels if joint[(v, n)].fitted]
        down = [f"{a}→{b}" for (a, x), (b, y) in zip(rated, rated[1:]) if y <= x]
        falls.append(", ".join(down) if down else "none")
        summaries.append(step_summary([x for _, x in rated]))
    lines.append("| steps that fall | " + " | ".join(falls) + " |")
    lines.append("| step: mean (smallest, largest) | " + " | ".join(summaries) + " |")
    table["joint"] = joint
    table["joint_markdown"] = "\n".join(lines)


def step_summary(ratings):
    """The Elo between consecutive ratings (of rising levels): their mean, the smallest and the largest."""
    steps = [b - a for a, b in zip(ratings, ratings[1:])]
    if not steps:
        return "-"
    return f"{sum(steps) / len(steps):.0f} ({min(steps):+.0f}, {max(steps):+.0f})"


def monotone(values, weights):
    """The weighted least-squares non-decreasing fit of values (pool adjacent violators)."""
    blocks = []
    for v, w in zip(values, weights):
        blocks.append([v * w, w, 1])
        while len(blocks) > 1 and blocks[-2][0] / blocks[-2][1] > blocks[-1][0] / blocks[-1][1]:
            s, w2, n = blocks.pop()
            blocks[-1][0] += s
            blocks[-1][1] += w2
            blocks[-1][2] += n
    out = []
    for s, w, n in blocks:
        out += [s / w] * n
    return out


def elo_table(table, args):
    """The UCI_Elo table of src/engine/strength.cpp: per variant, the levels'
    ratings made to rise (a monotone fit weighted by their errors, then at
    least 1 Elo a level), shifted by --shift where given."""
    shifts = dict(x.split("=") for x in args.shift)
    lines = []
    for v in table["variants"]:
        # A level rated only between two bounds counts at their middle, with
        # the error their distance gives.
        values, weights = [], []
        for n in args.levels:
            r = table.get("joint", table["ratings"])[(v, n)]
            if r.fitted:
                values.append(r.value)
                weights.append(1.0 / max(r.se, 1.0) ** 2)
            elif r.lower is not None and r.upper is not None:
                values.append((r.lower + r.upper) / 2)
                weights.append(1.0 / max((r.upper - r.lower) / (2 * Z95), 1.0) ** 2)
        if len(values) != 21:
            lines.append(f"// {v}: {21 - len(values)} levels without a rating")
            continue
        fitted = monotone(values, weights)
        offset = float(shifts[v]) - fitted[-1] if v in shifts else 0.0
        elos = []
        for x in fitted:
            e = round(x + offset)
            elos.append(max(e, elos[-1] + 1) if elos else e)
        lines.append(f"{v}: {{{', '.join(str(e) for e in elos)}}}")
    return "\n".join(lines)


def page_elos(table, args):
    """Per variant, the Elo of every level 0..20 on the ladder's scale
    (orvane-random = 0), for the web page. The key levels, which played the
    full --games, keep their ratings (made to rise by the weighted monotone
    fit where two of them fall out of order); a level between two key levels
    rests on --level-games only and is interpolated linearly between them."""
    out = {}
    ratings = table.get("joint", table["ratings"])
    # Fitted on all games together, every level is measured in its own right.
    key_levels = set(range(21)) if "joint" in table else args.key_levels
    for v in table["variants"]:
        keys = [n for n in sorted(key_levels) if ratings[(v, n)].fitted]
        if not keys or keys[0] != 0 or keys[-1] != 20:
            continue
        rated = [ratings[(v, n)] for n in keys]
        fitted = dict(zip(keys, monotone([r.value for r in rated], [1.0 / max(r.se, 1.0) ** 2 for r in rated])))
        elos = {}
        for n in range(21):
            low = max(k for k in keys if k <= n)
            high = min(k for k in keys if k >= n)
            share = 0.0 if high == low else (n - low) / (high - low)
            elos[str(n)] = round(fitted[low] + share * (fitted[high] - fitted[low]))
        out[v] = elos
    return out


def report_text(table, args, measured, records, seconds):
    faults = sum(len(r["faults"]) for r in records)
    head = [
        "# Strength of Orvane's levels",
        "",
        "Elo per `Skill Level` and variant on the ladder's scale (orvane-random = 0), with 95% intervals "
        "from the level's own games, and the blunder rate: the share of its moves that give away 300 or more "
        "by the three-ply score against the best move. Produced by `tools/ladder/ladder.py --levels`; "
        "the method is described below.",
        "",
        f"- Measured: {measured}",
        f"- Games: {len(records)}, seed `{args.seed}`; the opponents' ratings held fixed from `{args.ladder}`.",
        f"- Faults (illegal move, malformed line, crash or stall): {faults}.",
    ] + [f"- {n}" for n in args.note] + [
        "",
        "## Levels",
        "",
        "The levels against the ladder's rated players only. Each cell: Elo ± 95% interval / blunder rate "
        "(in all the level's games) (games against the ladder).",
        "",
        table["markdown"],
        "",
    ]
    if args.svg:
        head += [f"![Levels chart]({os.path.basename(args.svg)})", ""]
    if table["neighbours"]:
        head += ["## Neighbouring levels", "",
                 "Each level against the next lower one, directly: the higher level's score, its Elo "
                 "over the lower one ± 95% interval (games).", "", table["neighbours"], "",
                 "## Levels on all their games", "",
                 "Each level fitted on its games against the ladder and against its neighbours together "
                 "(weighted least squares, the ladder's ratings held fixed). Each cell: Elo ± 95% interval / "
                 "blunder rate (all its games). The `UCI_Elo` table and `doc/levels.json` come from these.", "",
                 table["joint_markdown"], ""]
    head += ["## Matches", "", report.match_table(report.matches_by_variant(records)), "",
             "## Game endings", "", report.ending_table(records), "", "## Method", ""]
    head += [line[4:] if line.startswith("    ") else line for line in METHOD.strip("\n").splitlines()]
    return "\n".join(head) + "\n"


METHOD = """
- **Games.** As in the ladder (`doc/strength.md`): colour-swapped pairs from one start
  (a random setup drawn from the seed in the random variants), every move judged by
  fairy-stockfish, the same endings and the same 400-ply cap. orvane plays at its
  level with `go wtime 60000 btime 60000`.
- **Opponents.** A level plays the two rated players nearest to where it is expected:
  first --probe games against the two nearest to an even spread between orvane-random
  (level 0) and orvane (level 20), then the rest against the two nearest to what those
  games showed. Key levels play --games games against each, the others --level-games.
- **Elo.** The opponents' ratings are those of the ladder, held fixed. A level's rating
  is the weighted mean over its matches of the opponent's rating plus the match's Elo
  difference (logistic model, Wilson interval on the effective number of games, weights
  1/error²), and its interval comes from its own games only. The ladder's ratings carry
  their own intervals, which shift every level of a variant alike and so leave their
  order as it is. A level that only swept or was swept gets a bound.
- **Blunder rate.** `orvane-deficits` scores every position a level moved in, in its
  games against the ladder and against its neighbours: the exact three-ply score of the
  best legal move less that of the move played (a mate counts far beyond any material).
  A move that gives away 300 or more is a blunder.
- **For the web page.** `--json` writes `doc/levels.json`: per variant, the Elo of every
  level 0 to 20 on this ladder's scale (orvane-random = 0; not the `UCI_Elo` scale of
  the README, which moves chess and Chess960 onto stockfish's). The key levels (0, 5,
  10, 15, 20) keep their ratings above, made to rise by the weighted monotone fit where
  two of them fall out of order. The levels between rest on 20 or 30 games each, too
  few to order them, so they are **interpolated** linearly between the two key levels
  around them; their own ratings stay in the table above. When the results hold games
  between neighbouring levels (`--neighbours`), every level is rated on all its games
  instead (*Levels on all their games*), and the page and the `UCI_Elo` table take
  those ratings, made to rise by the same fit, with nothing interpolated.
- **Neighbouring levels.** `--neighbours N` plays N games of each level against the
  next lower one, as colour-swapped pairs like the rest. Their order so rests on their
  own games, not on the ladder's ratings, whose errors move a level but not its
  neighbour when the two meet different opponents. The joint fit ties a level to the
  ladder's players through its own games and to its neighbours through theirs
  (weighted least squares, as the ladder fits its players).
"""


def chart(table, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    fig, (ax1, ax2) = plt.subplots(1, 2, figsize=(11, 4.5))
    for v in table["variants"]:
        xs, ys, es, bs, rs = [], [], [], [], []
        for (vv, n), r in sorted(table.get("joint", table["ratings"]).items(), key=lambda x: x[0][1]):
            if vv != v:
                continue
            b, moves = table["rates"].get((v, level(n).name), (0, 0))
            if moves:
                bs.append(n)
                rs.append(100 * b / moves)
            if r.fitted:
                xs.append(n)
                ys.append(r.value)
                es.append(Z95 * r.se)
        ax1.errorbar(xs, ys, yerr=es, marker="o", capsize=3, label=v)
        ax2.plot(bs, rs, marker="o", label=v)
    ax1.set_xlabel("Skill Level")
    ax1.set_ylabel("Elo (orvane-random = 0)")
    ax1.set_title("Elo per level, 95% intervals")
    ax2.set_xlabel("Skill Level")
    ax2.set_ylabel("moves losing 300 or more (%)")
    ax2.set_title("Blunder rate")
    for ax in (ax1, ax2):
        ax.grid(alpha=0.3)
        ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(path, format="svg")
