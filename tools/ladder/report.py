"""The ladder's figures as Markdown and as an SVG chart."""

import collections

from positions import VARIANTS
from rating import Match, fit, Z95

ANCHOR = "orvane-random"


def matches_by_variant(records):
    """{variant: {(first, second): Match}} from game records, in order of appearance."""
    counts = collections.OrderedDict()
    for r in records:
        row = counts.setdefault(r["variant"], collections.OrderedDict())
        c = row.setdefault((r["first"], r["second"]), [0, 0, 0])
        white = {"1-0": 1.0, "0-1": 0.0, "1/2-1/2": 0.5}[r["result"]]
        score = white if r["white"] == r["first"] else 1.0 - white
        c[{1.0: 0, 0.5: 1, 0.0: 2}[score]] += 1
    order = [v for v in VARIANTS if v in counts]
    return {v: {pair: Match(*c) for pair, c in counts[v].items()} for v in order}


def ladder(records, players, anchor=ANCHOR):
    """{variant: {player: Rating}} with anchor at 0, and {variant: {pair: Match}}."""
    by_variant = matches_by_variant(records)
    return {v: fit(players, m, anchor) for v, m in by_variant.items()}, by_variant


def endings(records):
    """{variant: Counter of reasons}."""
    out = collections.defaultdict(collections.Counter)
    for r in records:
        out[r["variant"]][r["reason"]] += 1
    return out


def rating_table(ratings, players):
    variants = list(ratings)
    lines = ["| player | " + " | ".join(variants) + " |",
             "|---|" + "---|" * len(variants)]
    for p in players:
        lines.append(f"| {p} | " + " | ".join(ratings[v][p].text() for v in variants) + " |")
    return "\n".join(lines)


def match_table(by_variant):
    lines = ["| variant | first | second | games | wins | draws | losses | score | Elo (first - second) |",
             "|---|---|---|---|---|---|---|---|---|"]
    for v, matches in by_variant.items():
        for (a, b), m in matches.items():
            lines.append(f"| {v} | {a} | {b} | {m.games} | {m.wins} | {m.draws} | {m.losses} | "
                         f"{100 * m.score:.1f}% | {m.text()} |")
    return "\n".join(lines)


def ending_table(records):
    reasons = ["checkmate", "stalemate", "fifty", "threefold", "material", "cap",
               "illegal", "malformed", "crash", "stall"]
    counts = endings(records)
    plies = collections.defaultdict(list)
    for r in records:
        plies[r["variant"]].append(r["plies"])
    lines = ["| variant | games | " + " | ".join(reasons) + " | plies per game |",
             "|---|---|" + "---|" * len(reasons) + "---|"]
    for v in [v for v in VARIANTS if v in counts]:
        c = counts[v]
        lines.append(f"| {v} | {sum(c.values())} | " + " | ".join(str(c[x]) for x in reasons)
                     + f" | {sum(plies[v]) / len(plies[v]):.0f} |")
    return "\n".join(lines)


def can_chart():
    try:
        import matplotlib  # noqa: F401
    except ImportError:
        return False
    return True


def chart(panels, players, path):
    """One panel per (ratings, anchor, title): ratings per player, one series
    per variant; a bound is a hollow triangle pointing the way the rating lies
    beyond it."""
    import matplotlib
    matplotlib.use("Agg")
    matplotlib.rcParams["svg.hashsalt"] = "orvane-ladder"
    matplotlib.rcParams["svg.fonttype"] = "none"
    import matplotlib.pyplot as plt

    fig, axes = plt.subplots(1, len(panels), figsize=(6.5 * len(panels), 5.2))
    axes = axes if len(panels) > 1 else [axes]
    colours = plt.rcParams["axes.prop_cycle"].by_key()["color"]
    for ax, (ratings, anchor, title) in zip(axes, panels):
        variants = list(ratings)
        width = 0.7 / max(1, len(variants))
        for n, v in enumerate(variants):
            colour = colours[n % len(colours)]
            xs, ys, errs = [], [], []
            for i, p in enumerate(players):
                x = i + (n - (len(variants) - 1) / 2) * width
                r = ratings[v][p]
                if r.fitted:
                    xs.append(x)
                    ys.append(r.value)
                    errs.append(Z95 * r.se)
                else:
                    for bound, marker in ((r.lower, "^"), (r.upper, "v")):
                        if bound is not None:
                            ax.plot([x], [bound], marker=marker, color=colour, linestyle="none",
                                    markersize=7, markerfacecolor="none")
            ax.errorbar(xs, ys, yerr=errs, fmt="o", color=colour, capsize=3, markersize=5, label=v)
        ax.axhline(0, color="grey", linewidth=0.6)
        ax.set_xticks(range(len(players)))
        ax.set_xticklabels(players, rotation=30, ha="right")
        ax.set_ylabel(f"Elo ({anchor} = 0)")
        ax.set_title(title, fontsize=11)
        ax.grid(axis="y", linewidth=0.3)
        ax.legend(fontsize=8, loc="upper left")
    fig.text(0.99, 0.005, "dots: fitted rating with 95% interval; hollow triangles: 95% bound only",
             ha="right", va="bottom", fontsize=7, color="dimgrey")
    fig.tight_layout(rect=(0, 0.02, 1, 1))
    fig.savefig(path, format="svg", metadata={"Date": None, "Creator": None})
    plt.close(fig)


METHOD = """\
## Method

- **Games.** Each variant and pairing plays games in pairs from one start, colours
  swapped within the pair: the standard start in chess, capablanca and gothic, a random
  setup drawn from the seed in fischerandom and caparandom (bishops on squares of both
  colours, king between the rooks). Our programs get `{our_go}` for every move (they
  search to a fixed depth and answer at once whatever the clock, so the clock is not
  counted down); fairy-stockfish gets `go depth D` with its `Skill Level` set, one
  thread, and `ucinewgame` before every game.
- **Judging.** As in the referee harness: a second fairy-stockfish lists the legal moves
  of every position in the variant's own castling notation; a move outside that list,
  a malformed line, a crash or a silence of {timeout:g} s is a fault, loses the game and
  fails the run. A game ends by checkmate, stalemate, the fifty-move rule, threefold
  repetition (placement, side, castling and en passant as the referee's FEN gives
  them), insufficient material (bare kings, one knight or bishop beside them, or only
  bishops all on one square colour: judged from the referee's FEN), or at {cap} plies,
  where it is adjudicated a draw.
- **Elo of a match.** Score p = (wins + draws/2) / games; Elo difference
  D = -400 log10(1/p - 1) (the logistic model). Its 95% interval is the Wilson score
  interval of p, mapped through the same formula, hence lopsided near 0% and 100%.
  Draws make the per-game score less spread than wins and losses alone, so the
  interval is taken on the effective number of games n p(1-p)/s², with s² the variance
  of the per-game score (1, ½, 0) around p (n itself when there are no draws). A match
  that one side swept (0% or 100%) has no estimate, only the finite end of that
  interval as a 95% bound (after 100 straight wins, D > +566).
- **Ratings.** orvane-random is the anchor at 0. Every match with 0 < p < 1 is one
  measured difference, with the standard error (interval width) / 3.92; the ratings
  are the weighted least-squares fit of those differences (weights 1/error²) over
  every player joined to orvane-random by a chain of such matches, and the ± is 1.96
  times the standard error from the fit's covariance. So when orvane-random scores 0%
  against a rung, that rung is still rated through its games with orvane and with the
  neighbouring rungs (each rung also plays the next one up), and orvane through the
  rungs it scores against, whatever its own result against orvane-random. A player
  joined to the anchor only through sweeps gets bounds: the rated opponent's 95%
  interval end plus the sweep's bound (shown as "> X", "< X", or "X … Y" for both).
- **Reproducible.** The seed fixes the schedule and the random setups, and fairy-
  stockfish at `Skill Level` 20 plays the same move in the same position after
  `ucinewgame`; below 20 it picks its weakened move with a generator seeded from the
  clock (it has no seed option), and our programs draw their own seed per process. The
  same command therefore plays the same setups and pairings, not the same games.
- **Sweeps stop early.** When one side scores every point of a pairing's first {sweep}
  games, the pairing stops there (its bound is then from those games), except the
  pairings that tie the ladder to the anchor (orvane-random against orvane and against
  the two lowest rungs): their rare draws are what rates the rest. Games are played
  round by round (a colour-swapped pair of every variant and pairing, then the next),
  so a run cut short still covers every pairing alike.
"""


def markdown(records, players, meta):
    ratings, by_variant = ladder(records, players)
    relative, _ = ladder(records, players, "orvane")
    parts = [
        "# Strength of Orvane",
        "",
        "Elo ratings per variant on a ladder of fairy-stockfish levels, anchored on "
        "`orvane-random` = 0, with 95% intervals. Produced by `tools/ladder/ladder.py`; "
        "the method is described below.",
        "",
        f"- Measured: {meta['measured']}",
        (f"- Games: {len(records)}, played in {meta['duration']} ({meta['span']}; {meta['jobs']} at a time, niced, "
         f"on a shared 2-core machine), seed `{meta['seed']}`." if meta["duration"] else
         f"- Games: {len(records)}, read from a results file, seed `{meta['seed']}`."),
        f"- Opponent: {meta['fsf']}.",
    ] + ([f"- Cut short by `--max-minutes`: {meta['unplayed']} scheduled games were not played."]
         if meta["unplayed"] else []) + ([
        "- Resumed: the games of earlier runs in the same results file count too; the time is this run's."]
         if meta["resumed"] else []) + [f"- {note}" for note in meta["notes"]] + [
        "- Command:" if meta["duration"] else "- Figures written from the results file by:",
        "",
        "```",
        meta["command"],
        "```",
        "",
        "## Ratings",
        "",
        rating_table(ratings, players),
        "",
        "Where orvane stands among the fairy-stockfish levels: the same games, the same fit, "
        "anchored on orvane instead. These differences do not depend on orvane-random's rare draws.",
        "",
        rating_table(relative, players),
        "",
        "![Ladder chart](strength.svg)",
        "",
        "## Matches",
        "",
        match_table(by_variant),
        "",
        "## Game endings",
        "",
        ending_table(records),
        "",
        METHOD.format(our_go=meta["our_go"], timeout=meta["move_timeout"], cap=meta["max_plies"],
                      sweep=meta["sweep"]),
    ]
    return "\n".join(parts), ratings, relative
