"""Ladder games: who plays, how a game is set up, and one judged game.

Every move is checked as the referee harness checks it (tools/referee): the
referee's fairy-stockfish lists the legal moves in the variant's own castling
notation, and a move outside that list, a line our programs must not write, an
ended process or a silent one is a fault that loses the game for its side.
"""

import random
import shlex
from dataclasses import dataclass, field

from orvane_board import random_back_rank, setup_fen
from orvane_games import Judge, Repetitions, game_over
from orvane_uci import Engine, EngineFault
from positions import VARIANTS

# Our programs search to a fixed depth whatever the clock; a roomy clock that
# is not counted down keeps every game on the ordinary, instant path.
OUR_GO = "go wtime 60000 btime 60000"


@dataclass(frozen=True)
class Player:
    name: str
    kind: str                # "orvane", "random", "fsf" or "stockfish"
    skill: int = 20          # fairy-stockfish's Skill Level; orvane's Skill Level
    depth: int = 1           # fairy-stockfish's go depth
    elo: int = 0             # stockfish's UCI_Elo (UCI_LimitStrength on)
    overhead: int = 100      # stockfish's Move Overhead, ms
    clock: tuple = None      # (base ms, increment ms): plays on a clock that is counted down

    @property
    def ours(self):
        return self.kind in ("orvane", "random")

    def go_line(self, clocks=None):
        """The go line; clocks {"w": ms, "b": ms} for a player on a clock."""
        if self.clock:
            inc = self.clock[1]
            return f"go wtime {clocks['w']} btime {clocks['b']} winc {inc} binc {inc}"
        return OUR_GO if self.ours else f"go depth {self.depth}"


def score_of(record, player):
    """Points of player (by name) in a game record."""
    white = {"1-0": 1.0, "0-1": 0.0, "1/2-1/2": 0.5}[record["result"]]
    return white if record["white"] == player else 1.0 - white


RANDOM = Player("orvane-random", "random")
ORVANE = Player("orvane", "orvane")


def level(n):
    """orvane at Skill Level n."""
    if not 0 <= n <= 20:
        raise ValueError(f"bad level {n}: 0..20")
    return Player(f"orvane L{n}", "orvane", skill=n)


def is_level(name):
    """True for the name of orvane at a Skill Level (as level() gives it)."""
    return name.startswith("orvane L")


def rung(text):
    """A fairy-stockfish rung from "SKILL/DEPTH" (e.g. "-20/1")."""
    skill, _, depth = text.partition("/")
    skill, depth = int(skill), int(depth or 1)
    if not -20 <= skill <= 20 or depth < 1:
        raise ValueError(f"bad rung {text!r}: Skill Level -20..20, depth 1 or more")
    return Player(f"fsf {skill:+d}/d{depth}", "fsf", skill, depth)


@dataclass
class GameConfig:
    index: int
    variant: str
    white: Player
    black: Player
    start: str               # "startpos" or "fen ..."
    pairing: tuple           # (first, second) player names: whose side the counts are from


@dataclass
class GameResult:
    config: GameConfig
    result: str = "*"        # 1-0, 0-1 or 1/2-1/2
    reason: str = ""
    plies: int = 0
    moves: list = field(default_factory=list)
    faults: list = field(default_factory=list)   # (kind, player name, text)

    def first_score(self):
        """Points of the pairing's first player."""
        white = {"1-0": 1.0, "0-1": 0.0, "1/2-1/2": 0.5}[self.result]
        return white if self.config.white.name == self.config.pairing[0] else 1.0 - white

    def record(self):
        c = self.config
        return {"index": c.index, "variant": c.variant, "white": c.white.name, "black": c.black.name,
                "first": c.pairing[0], "second": c.pairing[1], "start": c.start,
                "result": self.result, "reason": self.reason, "plies": self.plies,
                "moves": " ".join(self.moves), "faults": self.faults}


def schedule(variants, pairings, games, seed, offset=0):
    """Game configurations: for each variant and pairing, games in pairs on one
    start (a random setup drawn from the seed in the random variants), the
    colours swapped within the pair. offset skips that many games of each
    pairing (their setups are drawn all the same), so a schedule can grow."""
    configs = []
    for variant in variants:
        v = VARIANTS[variant]
        for first, second in pairings:
            rng = random.Random(f"{seed}/{variant}/{first.name}/{second.name}")
            start = "startpos"
            for game in range(offset + games):
                if game % 2 == 0 and v.random:
                    start = "fen " + setup_fen(random_back_rank(v.files, rng))
                if game < offset:
                    continue
                white, black = (first, second) if game % 2 == 0 else (second, first)
                configs.append(GameConfig((variant, first.name, second.name, game), variant,
                                          white, black, start, (first.name, second.name)))
    return configs


class Worker:
    """Plays games one after another with its own processes and referee; each
    player's process lives across games ("ucinewgame" between them)."""

    def __init__(self, paths, max_plies, move_timeout):
        self.paths = paths                  # kind -> command line
        self.max_plies = max_plies
        self.move_timeout = move_timeout
        self.judge = Judge(paths["fsf"])
        self.pool = {}
        self.quit_faults = []

    def engine(self, player):
        e = self.pool.get(player.name)
        if e is not None and e.dead:
            e.kill()
            e = None
        if e is None:
            e = Engine(player.name, shlex.split(self.paths[player.kind]), strict=player.ours)
            e.handshake()
            if player.kind == "fsf":
                e.send("setoption name Threads value 1")
                e.send(f"setoption name Skill Level value {player.skill}")
            elif player.kind == "stockfish":
                e.send("setoption name Threads value 1")
                # Room for the pipe and a busy machine between its clock and ours.
                e.send(f"setoption name Move Overhead value {player.overhead}")
                e.send("setoption name UCI_LimitStrength value true")
                e.send(f"setoption name UCI_Elo value {player.elo}")
            elif player.kind == "orvane" and player.skill != 20:
                e.send(f"setoption name Skill Level value {player.skill}")
            self.pool[player.name] = e
        return e

    def new_game(self, player, variant):
        e = self.engine(player)
        e.send("ucinewgame")
        if player.ours:
            e.send(f"setoption name UCI_Variant value {variant.name}")
        elif player.kind == "stockfish":
            e.send(f"setoption name UCI_Chess960 value {'true' if variant.random else 'false'}")
        else:
            # The orthodox variants in their own castling notation, as the referee.
            e.send(f"setoption name UCI_Variant value {variant.fsf_name}")
            e.send(f"setoption name UCI_Chess960 value {'true' if variant.random else 'false'}")
        e.ready()
        return e

    def play(self, cfg):
        """One game; a referee failure propagates (EngineFault or RuntimeError)."""
        variant = VARIANTS[cfg.variant]
        res = GameResult(cfg)
        self.judge.configure(variant)
        players = {"w": cfg.white, "b": cfg.black}
        engines = {}
        for colour, player in players.items():
            try:
                engines[colour] = self.new_game(player, variant)
            except EngineFault as f:
                res.faults.append((f.kind, player.name, f.detail))
                res.result, res.reason = ("0-1" if colour == "w" else "1-0"), f.kind
                return self.finish(res, engines)
        pos = self.judge.position(cfg.start, [])
        repetitions = Repetitions(pos)
        # Clocks of the players on one; a player without one is given a roomy clock that stays.
        clocks = {c: (p.clock[0] if p.clock else 60000) for c, p in players.items()}
        while True:
            colour = pos.fen.split()[1]
            player, e = players[colour], engines[colour]
            line = f"position {cfg.start}" + (" moves " + " ".join(res.moves) if res.moves else "")
            loses = "0-1" if colour == "w" else "1-0"
            go = player.go_line(clocks)
            try:
                e.send(line)
                move, seconds, _ = e.go(go, timeout=self.move_timeout + (clocks[colour] / 1000 if player.clock else 0))
            except EngineFault as f:
                res.faults.append((f.kind, player.name, f"{f.detail}\n  {line}\n  {go}"))
                res.result, res.reason = loses, f.kind
                break
            if player.clock:
                clocks[colour] -= round(1000 * seconds)
                if clocks[colour] < 0:
                    res.result, res.reason = loses, "time"
                    break
                clocks[colour] += player.clock[1]
            if move not in pos.legal:
                res.faults.append(("illegal", player.name, f"illegal move {move}\n  {line}\n  FEN {pos.fen}"))
                res.result, res.reason = loses, "illegal"
                break
            res.moves.append(move)
            pos = self.judge.position(cfg.start, res.moves)
            if pos.fen.split()[1] == colour:
                raise RuntimeError(f"referee did not play {move} after {line}")
            res.plies = len(res.moves)
            repetitions.add(pos)
            ending = game_over(pos, repetitions, colour, res.plies, self.max_plies)
            if ending:
                res.result, res.reason = ending
                break
        return self.finish(res, engines)

    def finish(self, res, engines):
        for colour, e in engines.items():
            name = res.config.white.name if colour == "w" else res.config.black.name
            res.faults.extend(("malformed", name, bad) for bad in e.take_malformed())
            if e.strict:
                res.faults.extend(("malformed", name, f"wrote to stderr: {t}") for t in e.take_stderr())
            if e.dead:
                e.kill()
        return res

    def close(self):
        for e in self.pool.values():
            fault = e.quit()
            if fault:
                self.quit_faults.append((fault[0], e.label, fault[1]))
            if e.strict:
                self.quit_faults.extend(("malformed", e.label, b) for b in e.take_malformed())
        self.judge.close()

    def restart_judge(self):
        self.judge.engine.kill()
        self.judge = Judge(self.paths["fsf"])
