"""Elo figures from win/draw/loss counts.

One match (two players, n games, w wins, d draws, l losses for the first):
  score        p = (w + d/2) / n
  Elo          D = -400 log10(1/p - 1)                       (logistic model)
  spread       s^2 = (w (1-p)^2 + d (1/2-p)^2 + l p^2) / n   (per-game score, trinomial)
  95% interval p +- 1.96 s/sqrt(n), clipped into (0, 1) and mapped through the
               Elo formula (so the interval is lopsided near 0% and 100%).
  0% or 100%   no estimate, only a one-sided 95% bound: a game scores at least
               its win chance, so n wins in n games are unlikely (< 5%) once the
               expected score drops below 0.05^(1/n); likewise for n losses.

A ladder (several players, several matches) is anchored on one player (rating
0): the ratings are the weighted least-squares fit of the matches' Elo
differences, each weighted 1/variance, over the players that a chain of
matches with 0 < p < 1 connects to the anchor. The covariance of the fit gives
the intervals. A player outside that chain gets bounds from its 0% and 100%
matches against rated (or already bounded) players, taking the end of their
interval that keeps the bound safe.
"""

import math
from dataclasses import dataclass

Z95 = 1.959964
ELO_PER_LOGIT = 400.0 / math.log(10.0)


def signed(x):
    """An Elo figure with its sign, rounded (never "-0")."""
    return f"{round(x):+d}"


def elo(p):
    """The Elo difference of an expected score 0 < p < 1."""
    return -400.0 * math.log10(1.0 / p - 1.0)


@dataclass
class Match:
    wins: int
    draws: int
    losses: int

    @property
    def games(self):
        return self.wins + self.draws + self.losses

    @property
    def score(self):
        return (self.wins + 0.5 * self.draws) / self.games if self.games else None

    def effective_games(self):
        """Games without draws that would give the per-game score the same
        variance: n p(1-p)/s^2 (n itself with no draws, more with draws)."""
        n, p = self.games, self.score
        var = (self.wins * (1 - p) ** 2 + self.draws * (0.5 - p) ** 2 + self.losses * p ** 2) / n
        if var <= 0.0 or p <= 0.0 or p >= 1.0:
            return float(n)
        return n * p * (1 - p) / var

    def score_interval(self):
        """The 95% Wilson interval of the expected score, on the effective games."""
        n, p = self.effective_games(), self.score
        z2 = Z95 * Z95
        centre = (p + z2 / (2 * n)) / (1 + z2 / n)
        half = Z95 * math.sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n)
        return max(0.0, centre - half), min(1.0, centre + half)

    def estimate(self):
        """(Elo, its standard error, low, high) of a match with 0 < p < 1, else
        None; the standard error is the interval's width over 2 x 1.96."""
        p = self.score
        if p is None or p <= 0.0 or p >= 1.0:
            return None
        low, high = (elo(x) for x in self.score_interval())
        return elo(p), (high - low) / (2 * Z95), low, high

    def bound(self):
        """("<" or ">", Elo) for a 0% or 100% match (the finite end of its
        interval), else None."""
        if not self.games or 0.0 < self.score < 1.0:
            return None
        low, high = self.score_interval()
        return (">", elo(low)) if self.score >= 1.0 else ("<", elo(high))

    def text(self):
        """The Elo difference as a table shows it."""
        est = self.estimate()
        if est is not None:
            return f"{signed(est[0])} [{signed(est[2])}, {signed(est[3])}]"
        b = self.bound()
        return f"{b[0]} {signed(b[1])}" if b else "-"


@dataclass
class Rating:
    value: float = None      # Elo, when fitted
    se: float = None
    lower: float = None      # 95% bounds when only bounded (either may be None)
    upper: float = None

    @property
    def fitted(self):
        return self.value is not None

    def interval(self):
        if self.fitted:
            return self.value - Z95 * self.se, self.value + Z95 * self.se
        return self.lower, self.upper

    def text(self):
        if self.fitted:
            return f"{signed(self.value)} ± {Z95 * self.se:.0f}" if self.se > 0 else "0 (anchor)"
        if self.lower is not None and self.upper is not None:
            return f"{signed(self.lower)} … {signed(self.upper)}"
        if self.lower is not None:
            return f"> {signed(self.lower)}"
        if self.upper is not None:
            return f"< {signed(self.upper)}"
        return "-"


def solve(matrix, vector):
    """x with matrix x = vector, and the inverse of matrix (Gauss-Jordan; the
    matrices here are a handful of rows)."""
    n = len(vector)
    a = [row[:] + [1.0 if i == j else 0.0 for j in range(n)] + [vector[i]] for i, row in enumerate(matrix)]
    for col in range(n):
        pivot = max(range(col, n), key=lambda r: abs(a[r][col]))
        a[col], a[pivot] = a[pivot], a[col]
        div = a[col][col]
        a[col] = [x / div for x in a[col]]
        for r in range(n):
            if r != col and a[r][col]:
                f = a[r][col]
                a[r] = [x - f * y for x, y in zip(a[r], a[col])]
    return [row[-1] for row in a], [row[n:2 * n] for row in a]


def fit(players, matches, anchor):
    """Ratings of players from matches {(first, second): Match} (counts from the
    first's side), with anchor at 0; see the module comment."""
    estimates = {pair: m.estimate() for pair, m in matches.items()}
    linked = {pair: est for pair, est in estimates.items() if est is not None}
    chain, grown = {anchor}, True
    while grown:
        grown = False
        for a, b in linked:
            if (a in chain) != (b in chain):
                chain |= {a, b}
                grown = True
    free = [p for p in players if p in chain and p != anchor]
    index = {p: i for i, p in enumerate(free)}
    size = len(free)
    normal = [[0.0] * size for _ in range(size)]
    rhs = [0.0] * size
    for (a, b), (diff, se, _, _) in linked.items():
        if a not in chain:
            continue
        w = 1.0 / (se * se)
        for p, sign in ((a, 1.0), (b, -1.0)):
            if p in index:
                normal[index[p]][index[p]] += w
                rhs[index[p]] += sign * w * diff
        if a in index and b in index:
            normal[index[a]][index[b]] -= w
            normal[index[b]][index[a]] -= w
    ratings = {p: Rating() for p in players}
    ratings[anchor] = Rating(0.0, 0.0)
    if size:
        values, cov = solve(normal, rhs)
        for p, i in index.items():
            ratings[p] = Rating(values[i], math.sqrt(max(cov[i][i], 0.0)))
    _bound_the_rest(players, matches, ratings)
    return ratings


def _bound_the_rest(players, matches, ratings):
    """Bounds for players outside the chain, from their sweeps (repeated until
    nothing changes, so a bound can rest on another bound)."""
    changed, passes = True, 0
    while changed and passes < 50:
        changed, passes = False, passes + 1
        for (a, b), m in matches.items():
            sweep = m.bound()
            if sweep is None:
                continue
            # a - b > edge (a swept b) or a - b < edge (b swept a).
            for me, other, sign in ((a, b, 1), (b, a, -1)):
                mine, theirs = ratings[me], ratings[other]
                if mine.fitted:
                    continue
                low, high = theirs.interval()
                above = (sweep[0] == ">") == (sign == 1)
                if above and low is not None:
                    new = low + sign * sweep[1]
                    if mine.lower is None or new > mine.lower + 0.5:
                        mine.lower = new
                        changed = True
                if not above and high is not None:
                    new = high + sign * sweep[1]
                    if mine.upper is None or new < mine.upper - 0.5:
                        mine.upper = new
                        changed = True
