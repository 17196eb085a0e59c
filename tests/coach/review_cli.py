#!/usr/bin/env python3
"""orvane-review as a user runs it, on the PGN fixtures of games/: one game
per variant as cutechess-cli writes it, and a file whose second game cannot
be read between two that can.

Checks that every move and tag comes back in order, that each mark ($6 $2 $4)
has its comment with the reason, that the counts in the tags are the marks'
counts, that standard input reads as a file does, and that the broken game is
named on standard error with its move while the others are still reviewed.
"""

import argparse
import re
import subprocess
import sys
from pathlib import Path

GAMES = Path(__file__).resolve().parent / "games"
VARIANTS = ["chess", "fischerandom", "capablanca", "caparandom", "gothic"]
CLASSES = {"6": "inaccuracy", "2": "mistake", "4": "blunder"}

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def games_of(text):
    """(tags, movetext) of each game: a game's tags start it."""
    games, tags, body = [], [], []
    for line in text.splitlines():
        if line.startswith("["):
            if body:
                games.append((tags, " ".join(body)))
                tags, body = [], []
            tags.append(line)
        elif line.strip():
            body.append(line)
    if tags:
        games.append((tags, " ".join(body)))
    return games


def moves_of(movetext):
    """The main line's moves, with each one's NAGs and comments after it."""
    text = movetext
    while "(" in text:  # variations, innermost first
        text = re.sub(r"\([^()]*\)", " ", text)
    moves = []
    for token in re.findall(r"\{[^}]*\}|\$\d+|[^\s{}$]+", text):
        if token.startswith("{"):
            if moves:
                moves[-1]["comments"].append(token[1:-1])
        elif token.startswith("$"):
            if moves:
                moves[-1]["nags"].append(token[1:])
        elif re.fullmatch(r"\d+\.+|1-0|0-1|1/2-1/2|\*", token):
            continue
        else:
            moves.append({"san": re.sub(r"[!?]+$", "", re.sub(r"^\d+\.+", "", token)), "nags": [], "comments": []})
    return moves


def review(program, path, stdin=False):
    args = [program] if stdin else [program, str(path)]
    data = path.read_text() if stdin else None
    return subprocess.run(args, input=data, capture_output=True, text=True, timeout=600)


def check_annotated(name, original, annotated):
    """One game in and out: moves, tags, marks, comments and counts."""
    in_tags, in_text = original
    out_tags, out_text = annotated
    check(all(tag in out_tags for tag in in_tags), f"{name}: a tag was lost")
    before, after = moves_of(in_text), moves_of(out_text)
    check([m["san"] for m in before] == [m["san"] for m in after], f"{name}: the moves changed")
    counts = {"w": {n: 0 for n in CLASSES}, "b": {n: 0 for n in CLASSES}}
    start_black = any(re.match(r'\[FEN "\S+ b ', t) for t in in_tags)
    for i, move in enumerate(after):
        marks = [n for n in move["nags"] if n in CLASSES]
        check(len(marks) <= 1, f"{name}: move {i + 1} has two marks")
        for nag in marks:
            side = "b" if (i % 2 == 1) != start_black else "w"
            counts[side][nag] += 1
            said = [c for c in move["comments"] if c.startswith(CLASSES[nag] + ": ")]
            check(len(said) == 1 and len(said[0]) > len(CLASSES[nag]) + 10,
                  f"{name}: move {i + 1} {move['san']} ${nag} has no comment with a reason")
    for side, tag in (("w", "WhiteCoach"), ("b", "BlackCoach")):
        n = counts[side]
        expected = (f'[{tag} "{n["6"]} inaccurac{"y" if n["6"] == 1 else "ies"}, '
                    f'{n["2"]} mistake{"" if n["2"] == 1 else "s"}, {n["4"]} blunder{"" if n["4"] == 1 else "s"}"]')
        check(expected in out_tags, f"{name}: {expected} missing from {out_tags}")
    check(out_text.startswith("{orvane-review: White "), f"{name}: no counts in the first comment")
    return after


def main(argv):
    p = argparse.ArgumentParser()
    p.add_argument("--review", required=True)
    args = p.parse_args(argv)

    for variant in VARIANTS:
        path = GAMES / f"{variant}.pgn"
        run = review(args.review, path)
        check(run.returncode == 0 and run.stderr == "", f"{variant}: exit {run.returncode}, {run.stderr!r}")
        out = games_of(run.stdout)
        check(len(out) == 1, f"{variant}: {len(out)} games written")
        if out:
            after = check_annotated(variant, games_of(path.read_text())[0], out[0])
            check(any(m["nags"] for m in after), f"{variant}: games between levels 6 to 16 have no marked move")
        piped = review(args.review, path, stdin=True)
        check(piped.stdout == run.stdout, f"{variant}: standard input reads otherwise than the file")

    mixed = GAMES / "mixed.pgn"
    run = review(args.review, mixed)
    check(run.returncode == 1, f"mixed: exit {run.returncode}, not 1")
    check("game 2 (Cid - Dee" in run.stderr and "5. Ke3" in run.stderr,
          f"mixed: the error does not name game 2 and its move: {run.stderr!r}")
    out = games_of(run.stdout)
    inputs = games_of(mixed.read_text())
    check(len(out) == 2, f"mixed: {len(out)} games written, not the two readable ones")
    if len(out) == 2:
        first = check_annotated("mixed game 1", inputs[0], out[0])
        check(first[2]["nags"][0] == "4" and "allows mate in one: ...Qh4#" in " ".join(first[2]["comments"]),
              f"mixed game 1: 2. g4 not a blunder allowing ...Qh4#: {first[2]}")
        check("(2. e4 {safer})" in out[0][1], "mixed game 1: the variation was lost")
        third = check_annotated("mixed game 3", inputs[2], out[1])
        check(any("loses the chancellor for a pawn: ...dxe3 fxe3" in c for m in third for c in m["comments"]),
              "mixed game 3: Ce3 is not named as losing the chancellor")
    print(f"{0 if failures else 1} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
