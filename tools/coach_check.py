#!/usr/bin/env python3
"""Holds the coach's review against a stronger judge on games it did not
choose: orvane at two Skill Levels plays games in each variant, fairy-stockfish
at a fixed depth scores the best move and the move played before each ply,
and orvane-review --moves judges the same moves. Prints, per variant and in
all:

  precision   of the moves marked blunder, the share fairy-stockfish shows
              losing at least 200 centipawns (or a mate);
  recall      of the moves fairy-stockfish shows losing at least 300
              centipawns in a position not already decided (its best score
              within +-1000), the share marked mistake or blunder;
  refutation  of the moves marked blunder, the share whose sentence names
              fairy-stockfish's move: its best reply to the move played when
              the sentence says what the move loses, its best move when the
              sentence says what the move missed; and beside it the share
              whose named move goes to the same square as that move (the same
              piece taken, by another piece), and the share whose named move
              fairy-stockfish scores within 50 centipawns of its own (searched
              at the same depth with searchmoves): a refutation as good as
              its, by its own judgement.

With --deeper N fairy-stockfish also names its move for each blunder at depth
N, and the last line says how often its two depths name the same move: the
judge's own agreement, against which the refutation share can be read.

  tools/coach_check.py --review build/tools/orvane-review --orvane build/orvane \\
      [--games 10] [--depth 10] [--json results.json]

Games are played one at a time, the analysis too: the machine is shared.
With --rejudge results.json the games and fairy-stockfish's analysis of an
earlier run are judged again by the orvane-review given (no game is played,
no analysis made), to see what a change of the review does on the same
moves.
"""

import argparse
import json
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "ladder"), os.path.join(HERE, "referee"), os.path.join(HERE, "pylib")]

from games import Worker, level, schedule   # noqa: E402
from orvane_uci import Engine                # noqa: E402
from positions import VARIANTS              # noqa: E402

MATE = 100000       # a mate in N counts MATE - N
DECIDED = 1000      # recall leaves out positions whose best score is beyond this
BLUNDER_LOSS = 200  # precision: what a real blunder loses at least
MISSED_LOSS = 300   # recall: what a move must lose to be looked for
AS_GOOD = 50        # a named move fairy-stockfish scores this close to its best is as good


class Analyst:
    """fairy-stockfish at a fixed depth: the score of the best move, or of one
    move, with its principal variation."""

    def __init__(self, path, depth):
        self.engine = Engine("analyst", [path], strict=False)
        self.engine.handshake()
        self.engine.send("setoption name Threads value 1")
        self.engine.send("setoption name Hash value 32")
        self.depth = depth

    def new_game(self, variant):
        self.engine.send(f"setoption name UCI_Variant value {variant.fsf_name}")
        self.engine.send(f"setoption name UCI_Chess960 value {'true' if variant.random else 'false'}")
        self.engine.send("ucinewgame")
        self.engine.ready()

    def score(self, start, moves, only=None, depth=None):
        """(score for the side to move, pv) after moves; only: that move alone."""
        self.engine.send(f"position {start}" + (" moves " + " ".join(moves) if moves else ""))
        self.engine.send(f"go depth {depth or self.depth}" + (f" searchmoves {only}" if only else ""))
        score, pv = 0, []
        deadline = time.monotonic() + 300
        while True:
            _, line = self.engine.next_line(deadline, "bestmove")
            words = line.split()
            if words and words[0] == "bestmove":
                return score, pv or [words[1]]
            if "score" in words and "pv" in words and "upperbound" not in words and "lowerbound" not in words:
                kind, value = words[words.index("score") + 1], int(words[words.index("score") + 2])
                score = value if kind == "cp" else (MATE - abs(value)) * (1 if value > 0 else -1)
                pv = words[words.index("pv") + 1:]

    def close(self):
        self.engine.quit()


def review(review_path, variant, start, moves):
    """orvane-review's judgement of every ply (the JSON of --moves)."""
    fen = "startpos" if start == "startpos" else start[len("fen "):]
    line = f"{variant}\t{fen}\t{' '.join(moves)}\n"
    out = subprocess.run([review_path, "--moves"], input=line, capture_output=True, text=True, check=True)
    answer = json.loads(out.stdout)
    if not answer["ok"]:
        raise RuntimeError(answer["error"])
    return answer["plies"]


def analyse(analyst, variant, start, moves, judged):
    """One record per ply: fairy-stockfish's view beside orvane's."""
    analyst.new_game(variant)
    plies = []
    for i, move in enumerate(moves):
        best, best_pv = analyst.score(start, moves[:i])
        played, played_pv = (best, best_pv) if best_pv[0] == move else analyst.score(start, moves[:i], move)
        ply = judged[i]
        plies.append({"move": move, "best": best, "bestmove": best_pv[0], "played": played,
                      "reply": played_pv[1] if len(played_pv) > 1 else None,
                      "class": ply["class"], "reason": ply["reason"],
                      "score": ply["score"], "bestScore": ply["bestScore"],
                      "line": [m["move"] for m in ply["line"]],
                      "better": ply["better"]["move"] if ply["better"] else None})
    return plies


def named_position(ply, moves, index):
    """The moves before the position a blunder's named move is played in."""
    ours_loss = ply["line"] and ply["line"][0] == ply["move"]
    return moves[:index + 1] if ours_loss else moves[:index]


def judge_named(records, analyst, deeper):
    """Fairy-stockfish's view of each blunder's named move where it is not its
    own: how much less it scores than its best, at the same depth. With
    deeper, its move at that depth too. Kept in the records, keyed by the move,
    so a rejudge only asks about moves it has not seen."""
    for variant, games in records.items():
        started = False
        for game in games:
            moves = [p["move"] for p in game["plies"]]
            for i, ply in enumerate(game["plies"]):
                ours, theirs = named_move(ply)
                if ply["class"] != "blunder" or ours is None:
                    continue
                needs_gap = ours != theirs and ply.get("named", {}).get("move") != ours
                needs_deep = deeper and ply.get("deep", {}).get("depth") != deeper
                if not (needs_gap or needs_deep):
                    continue
                if not started:
                    analyst.new_game(VARIANTS[variant])
                    started = True
                before = named_position(ply, moves, i)
                if needs_gap:
                    best, _ = analyst.score(game["start"], before)
                    mine, _ = analyst.score(game["start"], before, ours)
                    ply["named"] = {"move": ours, "gap": best - mine}
                if needs_deep:
                    _, pv = analyst.score(game["start"], before, depth=deeper)
                    ply["deep"] = {"depth": deeper, "move": pv[0]}


def as_good(ply):
    """Whether fairy-stockfish scores the named move within AS_GOOD of its best."""
    ours, theirs = named_move(ply)
    if ours is None:
        return False
    named = ply.get("named", {})
    return ours == theirs or (named.get("move") == ours and named["gap"] <= AS_GOOD)


def named_move(ply):
    """(the move a blunder's sentence names, fairy-stockfish's move for it)."""
    line = ply["line"]
    if line and line[0] == ply["move"]:
        return (line[1] if len(line) > 1 else None), ply["reply"]
    return (line[0] if line else None), ply["bestmove"]


def names_refutation(ply):
    """Whether a blunder's sentence names fairy-stockfish's move."""
    ours, theirs = named_move(ply)
    return ours is not None and ours == theirs


def names_target(ply):
    """Whether it names a move to the same square (the same piece taken, say)."""
    ours, theirs = named_move(ply)
    return ours is not None and theirs is not None and target(ours) == target(theirs)


def target(move):
    """The to-square of a move in coordinates (a1b2, a10b10 never occur: ranks are 1-8)."""
    return move[2:4]


def figures(plies):
    blunders = [p for p in plies if p["class"] == "blunder"]
    real = [p for p in blunders if p["best"] - p["played"] >= BLUNDER_LOSS]
    lost = [p for p in plies if p["best"] - p["played"] >= MISSED_LOSS and abs(p["best"]) <= DECIDED]
    caught = [p for p in lost if p["class"] in ("mistake", "blunder")]
    named = [p for p in blunders if names_refutation(p)]
    square = [p for p in blunders if names_target(p)]
    good = [p for p in blunders if as_good(p)]
    share = lambda part, whole: (len(part), len(whole), round(100.0 * len(part) / len(whole), 1) if whole else None)
    return {"plies": len(plies), "precision": share(real, blunders), "recall": share(caught, lost),
            "refutation": share(named, blunders), "square": share(square, blunders), "good": share(good, blunders)}


def judge_agreement(plies):
    """(blunders whose fairy-stockfish move at the deeper depth is the one it
    named at the usual depth, blunders asked at the deeper depth)."""
    asked = [p for p in plies if p["class"] == "blunder" and "deep" in p and named_move(p)[0] is not None]
    return sum(1 for p in asked if p["deep"]["move"] == named_move(p)[1]), len(asked)


def parse_args(argv):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--review", required=True, help="the orvane-review program")
    p.add_argument("--orvane", help="the orvane program (not needed with --rejudge)")
    p.add_argument("--fsf", default="/usr/games/fairy-stockfish")
    p.add_argument("--variants", default=",".join(VARIANTS))
    p.add_argument("--games", type=int, default=10, help="games per variant (even)")
    p.add_argument("--levels", default="6/14,10/20", help="pairs of Skill Levels that play each other")
    p.add_argument("--depth", type=int, default=10, help="fairy-stockfish's depth")
    p.add_argument("--max-plies", type=int, default=160)
    p.add_argument("--seed", default="coach")
    p.add_argument("--json", help="writes every ply's record here")
    p.add_argument("--rejudge", help="judges the games of this earlier --json again")
    p.add_argument("--deeper", type=int, help="also asks fairy-stockfish for its move at this depth on each blunder")
    return p.parse_args(argv)


def rejudge(path, review_path):
    """The records of an earlier run, the review's fields judged anew."""
    with open(path) as data:
        records = json.load(data)
    for variant, games in records.items():
        for game in games:
            judged = review(review_path, variant, game["start"], [p["move"] for p in game["plies"]])
            for ply, new in zip(game["plies"], judged):
                ply.update({"class": new["class"], "reason": new["reason"], "score": new["score"],
                            "bestScore": new["bestScore"], "line": [m["move"] for m in new["line"]],
                            "better": new["better"]["move"] if new["better"] else None})
    return records


def play_and_analyse(args):
    pairings = [tuple(level(int(n)) for n in pair.split("/")) for pair in args.levels.split(",")]
    per_pairing = max(2, args.games // len(pairings))
    worker = Worker({"orvane": args.orvane, "fsf": args.fsf}, args.max_plies, 30.0)
    analyst = Analyst(args.fsf, args.depth)
    records = {}
    for cfg in schedule(args.variants.split(","), pairings, per_pairing, args.seed):
        game = worker.play(cfg)
        judged = review(args.review, cfg.variant, cfg.start, game.moves)
        plies = analyse(analyst, VARIANTS[cfg.variant], cfg.start, game.moves, judged)
        records.setdefault(cfg.variant, []).append({"start": cfg.start, "white": cfg.white.name,
                                                    "black": cfg.black.name, "plies": plies})
        print(f"{cfg.variant} {cfg.white.name} - {cfg.black.name}: {game.result} in {len(plies)} plies",
              file=sys.stderr, flush=True)
    worker.close()
    analyst.close()
    return records


def main(argv):
    args = parse_args(argv)
    records = rejudge(args.rejudge, args.review) if args.rejudge else play_and_analyse(args)
    analyst = Analyst(args.fsf, args.depth)
    judge_named(records, analyst, args.deeper)
    analyst.close()
    every = []
    print(f"{'variant':<14}{'plies':>7}  {'precision':>18}  {'recall':>18}  {'refutation':>18}  {'same square':>18}"
          f"  {'as good':>18}")
    for variant, games in records.items():
        plies = [p for g in games for p in g["plies"]]
        every += plies
        row(variant, figures(plies))
    row("all", figures(every))
    if args.deeper:
        agree, asked = judge_agreement(every)
        if asked:
            print(f"fairy-stockfish at depth {args.deeper} names its depth-{args.depth} move on "
                  f"{agree}/{asked} = {round(100.0 * agree / asked, 1)}% of the blunders")
    if args.json:
        with open(args.json, "w") as out:
            json.dump(records, out, indent=1)


def row(name, f):
    cell = lambda s: f"{s[0]}/{s[1]} = {s[2]}%" if s[2] is not None else f"{s[0]}/{s[1]}"
    print(f"{name:<14}{f['plies']:>7}  {cell(f['precision']):>18}  {cell(f['recall']):>18}  "
          f"{cell(f['refutation']):>18}  {cell(f['square']):>18}  {cell(f['good']):>18}", flush=True)


if __name__ == "__main__":
    main(sys.argv[1:])
