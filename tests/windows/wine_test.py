#!/usr/bin/env python3
"""The Windows build under Debian's Wine, against the native Linux programs.

- Transcripts: sessions of UCI (and XBoard) lines fed to orvane.exe under Wine
  and to the native orvane give the same bytes on standard output, the moves
  after "bestmove" and "move" aside; both end with status 0 and write nothing
  on standard error. Each session is fed to the Windows program a second time
  with CR LF line ends, as a Windows GUI may send them: still the same bytes.
- Self-play sessions sent as GUIs send them (burst_selfplay.py): "position"
  and "go" in one write the moment "bestmove" arrives, and each game opened by
  "ucinewgame", "isready", "position", "go"; 24 sessions of 60 goes of
  orvane.exe and 8 of orvane-random.exe, every variant. A go left unanswered
  is a stall.
- Referee matches, every move judged (tools/referee/referee.py): orvane.exe
  against fairy-stockfish, a few games per variant, and orvane.exe against the
  native orvane-random, 40 games per variant.
Prints the table of sessions, one transcript and the referees' tables; exit
status 1 on any difference, stall or fault.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MOVE = re.compile(rb"^(bestmove|move) \S+", re.MULTILINE)
TIMEOUT = 120

CAPA = "setoption name UCI_Variant value capablanca"
GOTHIC = "setoption name UCI_Variant value gothic"
FEN10 = "position fen r4k3r/pppppppppp/10/10/10/10/PPPPPPPPPP/R4K3R w KQkq - 0 1 moves "

# (name, program arguments, lines). Sessions whose order of answers depends on
# a think's timing run in wait mode, where the answer is held back for long.
SESSIONS = [
    ("uci handshake", [], ["uci", "isready", "ucinewgame", "isready"]),
    ("board chess", [], ["position startpos moves e2e4 c7c5", "board"]),
    ("board fischerandom", [], ["setoption name UCI_Variant value fischerandom",
                                "position fen nrkbbqrn/pppppppp/8/8/8/8/PPPPPPPP/NRKBBQRN w GBgb - 0 1", "board"]),
    ("board capablanca", [], [CAPA, "position startpos moves e2e4", "board"]),
    ("board caparandom", [], ["setoption name UCI_Variant value caparandom",
                              "position fen rbnkcabqnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RBNKCABQNR w JAja - 0 1",
                              "board"]),
    ("board gothic", [], [GOTHIC, "position startpos", "board"]),
    ("castling e1g1 e8c8", [], ["position fen r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1 moves e1g1 e8c8",
                                "board"]),
    ("castling king onto rook", [], ["setoption name UCI_Chess960 value true",
                                     "position fen 1rk3r1/pppppppp/8/8/8/8/PPPPPPPP/1RK3R1 w GBgb - 0 1 moves c1g1 c8b8",
                                     "board", "go wtime 1000 btime 1000"]),
    ("castling f1i1 f8c8", [], [CAPA, FEN10 + "f1i1 f8c8", "board"]),
    ("castling gothic flag", [], ["setoption name UCI_Chess960 value true", GOTHIC, FEN10 + "f1j1 f8a8", "board"]),
    ("castling by the engine", [], ["setoption name UCI_Variant value caparandom",
                                    "position fen k6r2/10/10/10/10/9p/9P/8KR w K - 0 1", "go movetime 50"]),
    # The go comes last: lines after a go wait for its answer, isready does not.
    ("bad lines", [], ["", "   ", "uci extra", "UCI", "position fen garbage", "board",
                       "setoption name UCI_Variant value", "position startpos moves e2e9 e7e5", "board",
                       "\x01\x02\x7f", "e" * 100000, "setoption name Seed value -1", "isready", "go wtime -5 btime x"]),
    ("isready during a think", ["-w"], ["position startpos", "go movetime 1500", "isready", "stop", "isready"]),
    ("lines queued behind a think", ["-w"], ["position startpos", "go movetime 400", "position startpos moves e2e4",
                                             "go movetime 200", "isready", "board"]),
    ("stop and quit", ["-w"], ["position startpos moves d2d4", "go infinite", "stop", "go wtime 60000 btime 60000",
                               "quit", "isready"]),
    ("xboard", [], ["xboard", "protover 2", "new", "variant gothic", "time 6000", "otim 6000", "usermove e2e4",
                    "usermove e9e4", "ping 1", "new", "force", "usermove e2e4", "board", "quit"]),
]


def wine_env(prefix):
    env = dict(os.environ)
    env.update(WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=", WINEARCH="win64")
    return env


def run(command, data, env=None):
    result = subprocess.run(command, input=data, capture_output=True, timeout=TIMEOUT, env=env)
    return result.returncode, result.stdout, result.stderr


def timed(command, data, env=None):
    started = time.monotonic()
    return run(command, data, env) + (time.monotonic() - started,)


def compare_sessions(native, windows, env):
    rows, faults, shown = [], [], None
    for name, args, lines in SESSIONS:
        lf = "".join(line + "\n" for line in lines).encode("latin-1")
        crlf = lf.replace(b"\n", b"\r\n")
        expected = timed([native] + args, lf)
        seconds_native = expected[3]
        results = {label: timed(["wine", windows] + args, data, env) for label, data in (("LF", lf), ("CR LF", crlf))}
        for label, (status, out, err, _) in results.items():
            if status != 0 or err:
                faults.append(f"{name} ({label}): status {status}, standard error {err[:300]!r}")
            if MOVE.sub(rb"\1 *", out) != MOVE.sub(rb"\1 *", expected[1]):
                faults.append(f"{name} ({label}): output differs from the native one:\n"
                              f"--- native\n{expected[1].decode('latin-1')}--- wine\n{out.decode('latin-1')}")
        if expected[0] != 0 or expected[2]:
            faults.append(f"{name}: the native program ended with {expected[0]}, standard error {expected[2][:300]!r}")
        same = not any(f.startswith(name + " (") for f in faults)
        rows.append((name, len(lines), len(expected[1]), seconds_native, results["LF"][3], results["CR LF"][3], same))
        if name == "castling by the engine":
            shown = (lines, results["CR LF"][1])
    return rows, faults, shown


def referee_match(windows, opponent, env, games, plies):
    """opponent: ("fsf", path) or ("random", path of the native orvane-random)."""
    with tempfile.TemporaryDirectory() as folder:
        wrapper = os.path.join(folder, "orvane-wine")
        with open(wrapper, "w") as f:
            f.write(f'#!/bin/sh\nexec wine "{windows}" "$@"\n')
        os.chmod(wrapper, 0o755)
        kind, program = opponent
        command = [sys.executable, os.path.join(ROOT, "tools", "referee", "referee.py"), "--orvane", wrapper,
                   f"--{kind}", program, "--pairings", f"orvane-{kind}", "--games", str(games),
                   "--max-plies", str(plies), "--jobs", "2", "--quiet", "--move-timeout", "30"]
        result = subprocess.run(command, capture_output=True, text=True, env=env, timeout=1800)
        return result.returncode, result.stdout + result.stderr


def burst_selfplay(program, sessions, env):
    command = [sys.executable, os.path.join(HERE, "burst_selfplay.py"), "--engine", f'wine "{program}"',
               "--sessions", str(sessions), "--goes", "60", "--jobs", "2"]
    result = subprocess.run(command, capture_output=True, text=True, env=env, timeout=1800)
    return result.returncode, result.stdout + result.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--native", required=True, help="the native orvane")
    parser.add_argument("--windows", required=True, help="orvane.exe")
    parser.add_argument("--fsf", default="/usr/games/fairy-stockfish")
    parser.add_argument("--prefix", help="the Wine prefix (default: a folder beside orvane.exe)")
    parser.add_argument("--games", type=int, default=2, help="referee games per variant against fairy-stockfish")
    parser.add_argument("--random-games", type=int, default=40,
                        help="referee games per variant against the native orvane-random")
    parser.add_argument("--max-plies", type=int, default=60)
    args = parser.parse_args()
    prefix = os.path.abspath(args.prefix or os.path.join(os.path.dirname(args.windows), "wineprefix"))
    env = wine_env(prefix)
    started = time.monotonic()
    # One Wine server for all the runs, instead of one started (and lingering)
    # for each. The prefix's own processes start now, from wineboot, so that
    # none of them holds the output pipes of a program run later.
    quiet = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
    server = subprocess.Popen(["wineserver", "-p", "-f"], env=env, **quiet)
    subprocess.run(["wineboot", "--init"], env=env, timeout=600, **quiet)
    print(f"Wine prefix ready in {time.monotonic() - started:.1f} s ({prefix})")
    try:
        return check(args, env)
    finally:
        subprocess.run(["wineserver", "--kill"], env=env, capture_output=True, timeout=60)
        server.wait(timeout=60)


def sibling(path, name):
    return os.path.join(os.path.dirname(path), name)


def check(args, env):
    rows, faults, shown = compare_sessions(os.path.abspath(args.native), os.path.abspath(args.windows), env)
    print(f"{'session':26} {'lines':>5} {'bytes':>6} {'native':>7} {'wine LF':>8} {'wine CRLF':>9}  same")
    for name, lines, size, t_native, t_lf, t_crlf, same in rows:
        print(f"{name:26} {lines:>5} {size:>6} {t_native:>6.2f}s {t_lf:>7.2f}s {t_crlf:>8.2f}s  {'yes' if same else 'NO'}")
    if shown:
        print("\nTranscript under Wine, CR LF input:")
        for line in shown[0]:
            print(f"  > {line}")
        for line in shown[1].decode("latin-1").splitlines():
            print(f"  < {line}")
    windows = os.path.abspath(args.windows)
    for program, sessions in ((windows, 24), (sibling(windows, "orvane-random.exe"), 8)):
        status, table = burst_selfplay(program, sessions, env)
        print("\nSelf-play, position and go in one write:")
        print(table)
        if status != 0:
            faults.append(f"self-play of {os.path.basename(program)} failed (status {status})")
    matches = ((("fsf", args.fsf), args.games, "fairy-stockfish"),
               (("random", sibling(os.path.abspath(args.native), "orvane-random")), args.random_games,
                "the native orvane-random"))
    for opponent, games, name in matches:
        status, table = referee_match(windows, opponent, env, games, args.max_plies)
        print(f"\nReferee match, orvane.exe under Wine against {name}:")
        print(table)
        if status != 0:
            faults.append(f"the referee match against {name} failed (status {status})")
    for fault in faults:
        print("FAULT " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
