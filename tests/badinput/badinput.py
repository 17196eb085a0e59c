#!/usr/bin/env python3
"""Hostile and malformed command lines against a built engine program.

Every case starts a fresh engine, sets a position up, sends its lines and then
proves the engine is still well: "isready" must be answered, nothing may be
written that the lines do not call for, the position must be the one the case
names (compared through "board"), a "go" on it must give a legal move (judged
by fairy-stockfish where the position is one it can take), and a legal
position and "go" afterwards must be answered correctly. Every wait has a
time-out, so a hang fails the case instead of blocking the run. The engine
must end with status 0 on "quit" and write nothing on standard error (where
the sanitizers report).

    badinput.py --engine build/release/orvane [--slow 4] [--only WORD] [--version 1.2.3]
    badinput.py --engine build/release/orvane --stress 300

--stress runs the isready/go/stop stress instead of the table.
"""

import argparse
import os
import random
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "pylib"))

from orvane_uci import EngineFault, Fairy, Process  # noqa: E402

REFEREE = "/usr/games/fairy-stockfish"
MIB = 1024 * 1024


# A FEN after 1. d4 and the position line that reaches it: a well-formed FEN
# whose acceptance shows on the board (the cases start after 1. e4).
D4_FEN = "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 1"
D4 = "position startpos moves d2d4"
# The start positions of the 10x8 variants, as the engine sets them up.
CAPABLANCA = ["setoption name UCI_Variant value capablanca", "position startpos"]
GOTHIC = ["setoption name UCI_Variant value gothic", "position startpos"]

MOVE = re.compile(r"[a-j][1-8][a-j][1-8][rnbqac]?")
CELLS = set("#.PNBRACQKpnbracqk")


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Pipe(Process):
    """The engine under test; when it ends too early, its standard error is shown."""

    def raw_line(self, timeout, waiting_for="an answer"):
        try:
            return super().raw_line(timeout, waiting_for)
        except EngineFault as fault:
            raise Failure(fault.detail + (self.stderr_note() if fault.kind == "crash" else "")) from None


class Referee:
    """Legal moves from fairy-stockfish, cached by variant, notation and position."""

    def __init__(self, program):
        self.fairy = Fairy(program, "the referee")
        self.cache = {}

    def legal(self, variant, chess960, position):
        key = (variant, chess960, position)
        if key not in self.cache:
            self.fairy.set_variant(variant, chess960)
            self.cache[key] = set(self.fairy.perft(position.split(" ", 1)[1], 1, timeout=10).counts)
        return self.cache[key]

    def close(self):
        self.fairy.quit()


def judge_mode(variant):
    """How fairy-stockfish must be set to judge a "position startpos" game of the variant."""
    if variant in ("chess", "capablanca", "gothic"):
        return variant, False
    # Chess960, Capablanca random and unknown names start from the 8x8 array
    # and write castling as king onto rook.
    return "chess", True


class Board:
    """The answer to "board", parsed."""

    def __init__(self, lines):
        self.lines = lines
        check(len(lines) == 15 and lines[-1] == "", f"board answer of {len(lines)} lines: {lines}")
        check(lines[0] == "" and lines[1] == "  +   A B C D E F G H I J" and lines[2] == "",
              f"board header: {lines[:3]}")
        self.cells = {}
        markers = []
        for index, line in enumerate(lines[3:11]):
            rank = 8 - index
            found = re.fullmatch(r"  (\d)  ((?: \S){10})( <-)?", line)
            check(found and found.group(1) == str(rank), f"board rank line: {line!r}")
            cells = found.group(2).split()
            check(all(c in CELLS for c in cells), f"unknown cell in {line!r}")
            for file, cell in enumerate(cells):
                self.cells["abcdefghij"[file] + str(rank)] = cell
            if found.group(3):
                markers.append(rank)
        check(len(markers) == 1 and markers[0] in (1, 8), f"side marker on ranks {markers}")
        self.black_to_move = markers[0] == 8
        check(lines[11] == "" and re.fullmatch(r"  \* Castling ([A-J]{0,2}[a-j]{0,2}|-)", lines[12]),
              f"castling line: {lines[12]!r}")
        check(re.fullmatch(r"  \* En passant [!-~]*", lines[13]), f"en-passant line: {lines[13]!r}")

    def __eq__(self, other):
        return self.lines == other.lines

    def own_piece_on(self, square):
        cell = self.cells.get(square, "#")
        return cell.islower() if self.black_to_move else cell.isupper()

    def is_square(self, square):
        return self.cells.get(square, "#") != "#"


class Session:
    version = ""    # the version the banner must name; any when empty

    def __init__(self, engine, args, slow):
        self.pipe = Pipe([engine, *args])
        self.slow = slow
        self.expected_ready = 0

    def send(self, lines):
        self.pipe.send(*lines)

    def uci(self):
        self.send(["uci"])
        lines = []
        while True:
            line = self.pipe.line(5 * self.slow, "uciok")
            if line == "uciok":
                break
            lines.append(line)
        check(lines and lines[0].startswith("id name Orvane " + self.version), f"uci answer: {lines}")

    def answers(self, bestmoves=0, readyoks=0, timeout=15, handshakes=0):
        """Sends "isready" and collects lines until every expected answer is in:
        exactly bestmoves "bestmove" lines, readyoks earlier "readyok" lines
        plus the one asked for here, handshakes answers to "uci", and nothing else
        but the "info string" lines of "debug on"."""
        self.send(["isready"])
        moves, ready, ucioks, other = [], 0, 0, []
        while ready < readyoks + 1 or len(moves) < bestmoves or ucioks < handshakes:
            line = self.pipe.line(timeout * self.slow, f"readyok and {bestmoves} bestmove")
            if line == "readyok":
                ready += 1
            elif line.startswith("bestmove ") and len(moves) < bestmoves:
                moves.append(line[len("bestmove "):])
            elif line.startswith("info string "):
                pass  # the trace of a think after "debug on", which GUIs show or drop
            elif ucioks < handshakes and (line == "uciok" or line.startswith(("id ", "option name UCI_", "option name Seed ", "option name Skill Level ",
                                                                   "option name Info "))):
                ucioks += line == "uciok"
            else:
                other.append(line)
        check(not other, f"unexpected output: {other[:5]}")
        # Whatever comes late (a stray bestmove) shows up at the next isready.
        return moves

    def board(self):
        self.send(["board"])
        lines = []
        while len(lines) < 15:
            lines.append(self.pipe.line(5 * self.slow, "the board"))
        return Board(lines)

    def go(self, command="go wtime 1000 btime 1000", timeout=15):
        self.send([command])
        [move] = self.answers(bestmoves=1, timeout=timeout)
        return move

    def quit(self):
        self.send(["quit"])
        self.pipe.close_input()
        status = self.pipe.wait_exit(15 * self.slow)
        check(status == 0, f"exit status {status}" + self.pipe.stderr_note())
        trailing = self.pipe.unread()
        check(not trailing, f"output after quit: {trailing[:200]!r}")
        errors = self.pipe.stderr_text()
        check(not errors, "standard error:\n" + errors[:6000])


def check_move(move, board, referee, judge):
    """A bestmove answer: well formed, from a piece of the side to move, onto a
    board square; in the referee's legal list when the position can be judged."""
    if move == "0000":
        check(judge is None or not referee.legal(*judge), "bestmove 0000 although legal moves exist")
        return
    check(MOVE.fullmatch(move), f"malformed bestmove {move!r}")
    check(board.own_piece_on(move[0:2]), f"bestmove {move} moves no piece of the side to move")
    check(board.is_square(move[2:4]), f"bestmove {move} leaves the board")
    if judge is not None:
        legal = referee.legal(*judge)
        check(move in legal, f"bestmove {move} is not legal; legal: {' '.join(sorted(legal))}")


class Case:
    """One table row.

    lines:    the hostile lines (str gets a line feed, bytes are sent as they are)
    setup:    lines sent before them
    readyoks, bestmoves, handshakes: answers the lines themselves call for
    same_as:  lines that, sent to a fresh engine after setup, give the board
              the hostile lines must leave; None when the case is about an odd
              position whose board is only checked for sanity
    judge:    (variant, chess960, position command) for fairy-stockfish, or
              None when the position is beyond it; "auto" judges same_as
    answer:   the exact bestmove expected from "go" on the resulting position
    variant:  the variant in force after the lines (for the final check)
    args:     command-line arguments of the engine
    go:       the go command sent on the resulting position (None: none)
    ends:     "quit" when the lines end the engine, "eof" to close its input
              after them; it must then write its answers and end by itself
    cleared:  the lines leave no position, as before the first "position":
              "board" shows only border cells and "go" answers 0000
    """

    def __init__(self, name, lines, setup=("position startpos moves e2e4",), readyoks=0, bestmoves=0, handshakes=0,
                 same_as="setup", judge="auto", answer=None, variant="chess", args=(), go="go wtime 1000 btime 1000",
                 timeout=15, ends=None, cleared=False):
        if cleared:
            same_as, judge, answer = None, None, "0000"
        self.cleared = cleared
        self.name = name
        self.lines = list(lines)
        self.setup = list(setup)
        self.readyoks = readyoks
        self.handshakes = handshakes
        self.bestmoves = bestmoves
        self.same_as = self.setup if same_as == "setup" else same_as
        if judge == "auto":
            judge = self.judge_from(self.same_as, variant)
        self.judge = judge
        self.answer = answer
        self.variant = variant
        self.args = list(args)
        self.go = go
        self.timeout = timeout
        self.ends = ends

    @staticmethod
    def judge_from(lines, variant):
        if not lines:
            return None
        positions = [line for line in lines if isinstance(line, str) and line.startswith("position")]
        if not positions:
            return None
        return (*judge_mode(variant), positions[-1])


class Reference:
    """A second engine that shows the board of ordinary positions: one process
    for the whole table, put back to the default variant (and the Chess960
    flag off) before each use."""

    def __init__(self, engine, slow):
        self.engine, self.slow, self.session = engine, slow, None

    def board(self, lines):
        if self.session is None:
            self.session = Session(self.engine, [], self.slow)
        self.session.send(["setoption name UCI_Variant value chess", "setoption name UCI_Chess960 value false"] + lines)
        return self.session.board()

    def close(self):
        if self.session is not None:
            try:
                self.session.quit()
            finally:
                self.session.pipe.kill()


def run_case(case, engine, referee, reference, slow):
    session = Session(engine, case.args, slow)
    try:
        session.uci()
        session.send(case.setup)
        session.answers(timeout=case.timeout)
        session.send(case.lines)
        if case.ends:
            run_ending(session, case)
            return
        session.answers(bestmoves=case.bestmoves, readyoks=case.readyoks, timeout=case.timeout,
                        handshakes=case.handshakes)
        board = session.board()
        if case.cleared:
            check(set(board.cells.values()) == {"#"}, "a position is left:\n" + "\n".join(board.lines))
        if case.same_as is not None:
            expected = reference.board(case.setup + case.same_as)
            check(board == expected, "board after the lines:\n" + "\n".join(board.lines)
                  + "\nbut expected:\n" + "\n".join(expected.lines))
        if case.go is not None:
            move = session.go(case.go, case.timeout)
            if case.answer is not None:
                check(move == case.answer, f"bestmove {move}, expected {case.answer}")
            check_move(move, board, referee, case.judge)
        # The engine still plays a normal game correctly.
        final = "position startpos moves e2e4 e7e5 d2d4"
        session.send([final])
        move = session.go("go btime 3000 wtime 2000 binc 10 winc 10")
        check_move(move, session.board(), referee, (*judge_mode(case.variant), final))
        session.quit()
    finally:
        session.pipe.kill()


def run_ending(session, case):
    if case.ends == "eof":
        session.pipe.close_input()
    status = session.pipe.wait_exit(15 * session.slow)
    lines = session.pipe.unread().splitlines()
    moves = [line for line in lines if line.startswith("bestmove ")]
    ready = [line for line in lines if line == "readyok"]
    check(len(moves) == case.bestmoves and len(ready) == case.readyoks and len(lines) == len(moves) + len(ready),
          f"output before the end: {lines[:6]}")
    check(status == 0, f"exit status {status}" + session.pipe.stderr_note())
    errors = session.pipe.stderr_text()
    check(not errors, "standard error:\n" + errors[:6000])


def fen_line(placement, rest="w - - 0 1", moves=""):
    return f"position fen {placement} {rest}" + (f" moves {moves}" if moves else "")


SPACINGS = {
    "folded": lambda line: line,
    "leading blank": lambda line: " " + line,
    "leading tab": lambda line: "\t" + line,
    "trailing blanks": lambda line: line + "   ",
    "trailing tab": lambda line: line + " \t",
    "doubled blanks": lambda line: line.replace(" ", "  "),
    "tabs between tokens": lambda line: line.replace(" ", "\t"),
    "mixed runs": lambda line: "\t \t" + line.replace(" ", " \t  ") + "\t ",
}


def spacing_cases(add):
    """Every command the referee harness sends, folded and with blanks and tabs
    around and between its tokens: each spelling means the same."""
    capablanca_moves = "position startpos moves e2e4 e7e5 i1h3 i8h6"
    chess960 = "position fen rk4r1/pppppppp/8/8/8/8/PPPPPPPP/RK4R1 w GAga - 0 1 moves b1a1 b8g8"
    caparandom = "position fen r1k6r/pppppppppp/10/10/10/10/PPPPPPPPPP/R1K6R w JAja - 0 1 moves c1a1 a7a6"
    for name, space in SPACINGS.items():
        def spaced(lines):
            return [space(line) for line in lines]
        add(f"spacing ({name}): handshake and new game",
            spaced(["uci", "isready", "ucinewgame", "debug on", "isready"]), handshakes=1, readyoks=2)
        add(f"spacing ({name}): variant by name, start position, clock",
            spaced(["setoption name UCI_Chess960 value false", "setoption name UCI_Variant value capablanca",
                    capablanca_moves, "go wtime 1000 btime 1000 winc 10 binc 10"]),
            bestmoves=1, same_as=["setoption name UCI_Variant value capablanca", capablanca_moves],
            variant="capablanca")
        add(f"spacing ({name}): Chess960 by check option, FEN, move time",
            spaced(["setoption name UCI_Variant value chess", "setoption name UCI_Chess960 value true", chess960,
                    "go movetime 50"]),
            bestmoves=1, same_as=["setoption name UCI_Chess960 value true", chess960],
            judge=("chess", True, chess960), variant="fischerandom")
        add(f"spacing ({name}): Capablanca random by check option",
            spaced(["setoption name UCI_Caparandom value true", caparandom]),
            same_as=["setoption name UCI_Caparandom value true", caparandom],
            judge=("caparandom", True, caparandom), variant="caparandom")
        add(f"spacing ({name}): stop ends the wait",
            spaced(["position startpos moves e2e4", "go wtime 999999999 btime 999999999 winc 99999999 binc 99999999",
                    "isready", "stop"]), readyoks=1, bestmoves=1, args=["-w"])
        add(f"spacing ({name}): quit", spaced(["position startpos", "go", "quit"]), bestmoves=1, ends="quit")


def table():
    e4 = ("position startpos moves e2e4",)
    rows = []

    def add(*args, **kwargs):
        rows.append(Case(*args, **kwargs))

    # Lines that are no command at all: nothing written, nothing changed.
    add("empty line", [b"\n"])
    add("lines of blanks", ["   ", " \t  \t", "\t"])
    add("binary bytes", [bytes(range(1, 10)) + bytes(range(11, 13)) + bytes(range(14, 256)) + b"\n"])
    add("NUL bytes", [b"\0\n", b"isready\0\n", b"uci\0\n", b"\0isready\n", b"board\0\n", b"quit\0\n"])
    add("NUL inside a position line", [b"position startpos\0moves e2e4 e7e5\n"], same_as=["position startpos moves e2e4 e7e5"])
    # A word that is no move ends the move list.
    add("high bytes in commands", ["position startpos moves e2e4 \xe9\xff e7e5".encode("latin-1") + b"\n"],
        same_as=["position startpos moves e2e4"])
    add("commands in capitals", ["UCI", "ISREADY", "IsReady", "BOARD", "STOP", "GO", "Go movetime 10", "QUIT",
                                 "POSITION STARTPOS MOVES E2E4", "Position startpos", "SETOPTION NAME UCI_Variant VALUE gothic",
                                 "setoption NAME UCI_Variant VALUE gothic", "UCINEWGAME", "ucinewgame", "DEBUG ON",
                                 "ponderhit", "register later"])
    add("commands in capitals leave the variant", ["SetOption name UCI_Variant value gothic", "position startpos"],
        same_as=["position startpos"])

    spacing_cases(add)

    # Line ends: CR alone, CRLF and their mixtures end lines like LF.
    add("CR-only line ends", [b"isready\risready\r"], readyoks=2)
    add("CRLF line ends", [b"isready\r\nposition startpos moves e2e4 e7e5\r\nisready\r\n"], readyoks=2,
        same_as=["position startpos moves e2e4 e7e5"])
    add("mixed line ends", [b"position startpos moves e2e4 e7e5\r\n\r\n\r\risready\n\r\nisready\r\r\n"], readyoks=2,
        same_as=["position startpos moves e2e4 e7e5"])
    add("CR inside a word splits it", [b"posi\rtion startpos\n", b"is\rready\n", b"go\r\n"], bestmoves=1)
    add("CR-only setoption and position", [b"setoption name UCI_Variant value gothic\rposition startpos\r"],
        same_as=GOTHIC, variant="gothic")

    # Lines of a mebibyte.
    add("1 MiB of one letter", [b"x" * MIB + b"\n"])
    add("1 MiB of blanks", [b" " * MIB + b"\n"])
    add("1 MiB of NUL", [b"\0" * MIB + b"\n"])
    shuffle = "g1f3 g8f6 f3g1 f6g8 "
    add("1 MiB of legal moves", ["position startpos moves " + shuffle * (MIB // len(shuffle))],
        same_as=["position startpos moves g1f3 g8f6 f3g1 f6g8"], timeout=60)
    add("1 MiB of moves from empty squares", ["position startpos moves e2e4 " + "e3e4 " * (MIB // 5)],
        same_as=list(e4), timeout=60)
    add("1 MiB set-option that backtracks", ["setoption name " * (MIB // 15)])
    add("1 MiB set-option name", ["setoption name " + "N" * MIB + " value true"])
    add("1 MiB set-option value", ["setoption name UCI_Variant value " + "v" * MIB, "position startpos"],
        same_as=["position startpos"], variant="v" * 8)
    add("1 MiB after a FEN", [f"position fen {D4_FEN} " + "moves " * (MIB // 6)], same_as=[D4])
    add("1 MiB FEN placement", ["position fen " + "rnbqkbnr/" * (MIB // 9) + " w - - 0 1"], same_as=None, judge=None,
        answer="0000")
    add("1 MiB go line", ["go " + "wtime 1 btime " * (MIB // 14)], bestmoves=1)

    # Position lines the recognisers refuse: no position is left, so that the
    # old one is never answered for.
    refused = [
        "position",
        "position ",
        "position fen",
        "position fen ",
        "position startpo",
        "position fen moves e2e4",
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
        "position fen w KQkq - 0 1",
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",
        "position fen rnbqkbnr/pppp?ppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "position fen rnbqkbnr/ppppEppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 -1",
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - -3 1",
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1",
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQXq - 0 1",
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e9 0 1",
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR W KQkq - 0 1",
        "position FEN rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "positionfen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    ]
    for line in refused:
        add(f"refused [{line}]", [line], cleared=True)

    # FENs with missing, extra or garbled fields that the recogniser takes.
    add("FEN without counters", [f"position fen {D4_FEN[:-4]}"], same_as=[D4])
    add("FEN without full-move number", [f"position fen {D4_FEN[:-2]} moves d7d5"], same_as=[D4 + " d7d5"])
    add("extra FEN fields", [f"position fen {D4_FEN} 7 8 9 moves d7d5"], same_as=[D4])
    add("text between FEN and moves", [f"position fen {D4_FEN} x moves d7d5"], same_as=[D4])
    add("FEN after words", [f"position something position fen {D4_FEN} moves d7d5"],
        same_as=[D4 + " d7d5"])
    add("FEN after words that are no FEN", [f"position something fen {D4_FEN} moves d7d5"], cleared=True)
    add("two FENs on one line", [f"position fen {D4_FEN} moves d7d5 position fen 8/8/8/8/8/8/8/8 w - - 0 1"],
        same_as=[D4 + " d7d5"])
    add("startpos and moves run together", ["position startposmovese2e4e7e5g1f3"],
        same_as=["position startpos"])
    add("counters of 30 digits", [fen_line("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
                                           "w KQkq - 999999999999999999999999999999 999999999999999999999999999999",
                                           "e2e4")], same_as=list(e4))
    add("counters of 30 zeros", [fen_line("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "w KQkq - " + "0" * 30 + " " + "0" * 30)],
        same_as=["position startpos"])
    add("side field b with moves", [fen_line("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR", "b KQkq e3 0 1", "e7e5")],
        same_as=["position startpos moves e2e4 e7e5"])

    # Placements outside the board model: never a write outside it.
    add("rank of 11 squares", [fen_line("rnbqkbnrrrr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "w KQkq - 0 1")],
        same_as=None, judge=None)
    add("rank of 32 squares on rank 1", [fen_line("k7/8/8/8/8/8/8/K" + "R" * 31)], same_as=None, judge=None)
    add("ranks of 10 plus 1", [fen_line("101/101/101/101/101/101/101/k8K")], same_as=None, judge=None)
    add("9 ranks", [fen_line("rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR", "w KQkq - 0 1")],
        same_as=None, judge=None)
    add("20 ranks of kings", [fen_line("/".join(["kK"] * 20))], same_as=None, judge=None)
    add("only slashes", [fen_line("/" * 100)], same_as=None, judge=None, answer="0000")
    add("empty board", [fen_line("8/8/8/8/8/8/8/8")], same_as=None, judge=None, answer="0000")
    add("digits 0 and 19", [fen_line("k0000007/19/8/8/8/8/8/7K")], same_as=None, judge=None)
    add("pawns on the first rank", [fen_line("rnbqkbnr/pppppppp/8/8/8/8/8/PPPPKPPP", "w kq - 0 1")],
        same_as=None, judge=None)
    add("pawns on the last ranks", [fen_line("PPPPkPPP/8/8/8/8/8/8/ppppKppp", "b - - 0 1")], same_as=None, judge=None)
    add("no kings", [fen_line("8/8/8/3r4/8/8/3N4/8")], same_as=None, judge=None)
    add("no kings, promotion by capture", ["position fen nr/pP w Df - 0 1"], same_as=None, judge=None)
    add("two white kings", [fen_line("4k3/8/8/8/8/8/8/K3K3")], same_as=None, judge=None)
    add("two kings each, in check", [fen_line("k1k5/8/8/8/8/8/r7/K1K4R", "w KQkq - 0 1")], same_as=None, judge=None)
    add("king capture possible", [fen_line("4k3/8/8/8/8/8/8/4R2K")], same_as=None, judge=None)
    add("80 pieces", [fen_line("rnabqkbcnr/pppppppppp/pppppppppp/pppppppppp/PPPPPPPPPP/PPPPPPPPPP/PPPPPPPPPP/RNABQKBCNR",
                               "w KQkq - 0 1")], same_as=None, judge=None, timeout=60)
    add("80 pieces of every kind", [fen_line("rnabqkbcnr/pppppppppp/cccccccccc/aaaaaaaaaa/AAAAAAAAAA/CCCCCCCCCC/PPPPPPPPPP/"
                                              "RNABQKBCNR")], same_as=None, judge=None, timeout=60)

    # Castling letters that name no rook or no king give no right.
    add("castling letters without rooks", [fen_line("4k3/8/8/8/8/8/8/4K3", "w KQkq - 0 1")],
        same_as=[fen_line("4k3/8/8/8/8/8/8/4K3")])
    add("castling letters without kings on the home rank", [fen_line("r6r/4k3/8/8/8/8/4K3/R6R", "w KQkq - 0 1")],
        same_as=[fen_line("r6r/4k3/8/8/8/8/4K3/R6R")])
    add("castling files beyond the board", [fen_line("r3k2r/8/8/8/8/8/8/R3K2R", "w JIjiABab - 0 1")],
        same_as=[fen_line("r3k2r/8/8/8/8/8/8/R3K2R", "w Qq - 0 1")])
    add("castling letters repeated", [fen_line("r3k2r/8/8/8/8/8/8/R3K2R", "w KKKKqqqq-- - 0 1")],
        same_as=[fen_line("r3k2r/8/8/8/8/8/8/R3K2R", "w Kq - 0 1")])
    add("castling without rooks", [fen_line("4k3/8/8/8/8/8/8/4K3", "w KQkq - 0 1", "e1g1 e8c8")],
        same_as=[fen_line("4k3/8/8/8/8/8/8/4K3", "w KQkq - 0 1")],
        judge=("chess", False, fen_line("4k3/8/8/8/8/8/8/4K3")))  # the referee takes no rights without rooks

    # En-passant fields that make no sense are stored and ignored.
    for field in ("a6a6a6", "j3", "3-", "-a-", "c6"):
        add(f"nonsense en passant {field}", [fen_line("rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR", f"w KQkq {field} 0 1")],
            same_as=None, judge=("chess", False, fen_line("rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR", "w KQkq - 0 1")))

    # Move strings that are no moves on this board: played up to the first one refused.
    add("moves with ranks 0 and 9", ["position startpos moves e2e4 e7e0 e9e5"], same_as=list(e4))
    add("move from rank 0", ["position startpos moves a0a1 e2e4"], same_as=["position startpos"])
    add("move onto rank 9", ["position startpos moves e2e4 j9j0"], same_as=list(e4))
    add("moves on files i and j of an 8-file board", ["position startpos moves e2e4 i7i5"], same_as=list(e4))
    # Only legal moves of the side to move are played; the first other one
    # ends the list, and the answer is for the position reached.
    add("moves from empty squares", ["position startpos moves e2e4 e4e5 e3e4 d7d5"],
        same_as=["position startpos moves e2e4"])
    add("move from an empty square first", ["position startpos moves e3e4 e2e4"], same_as=["position startpos"])
    add("move onto an own piece", ["position startpos moves a1a2"], same_as=["position startpos"])
    add("king onto an own piece", ["position startpos moves e1e2"], same_as=["position startpos"])
    add("move onto itself", ["position startpos moves e2e2"], same_as=["position startpos"])
    add("moves of the wrong side", ["position startpos moves e7e5 e2e4"], same_as=["position startpos"])
    add("black's move with white to move", ["position startpos moves d7d5"], same_as=["position startpos"])
    add("pawn capturing straight ahead", ["position startpos moves e2e4 e7e5 e4e5 d7d5"],
        same_as=["position startpos moves e2e4 e7e5"])
    add("pawn three squares", ["position startpos moves e2e5 e7e5"], same_as=["position startpos"])
    add("king onto its own square", ["position startpos moves e1e1"], same_as=["position startpos"])
    add("castling through its own pieces", ["position startpos moves e1g1"], same_as=["position startpos"])
    add("castling through a checked square",
        [fen_line("4k3/8/8/8/8/8/5r2/R3K2R", "w KQ - 0 1", "e1g1")],
        same_as=[fen_line("4k3/8/8/8/8/8/5r2/R3K2R", "w KQ - 0 1")])
    add("castling without the right", [fen_line("4k3/8/8/8/8/8/8/R3K2R", "w - - 0 1", "e1g1")],
        same_as=[fen_line("4k3/8/8/8/8/8/8/R3K2R", "w - - 0 1")])
    add("castling word", ["position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 O-O f8c5"],
        same_as=["position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6"])
    add("words that are no moves", ["position startpos moves e2e4 junk e7e5", "position startpos moves e2-e4 e7e5"],
        same_as=["position startpos"])
    add("castling as the king onto its rook", ["position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1h1"],
        same_as=["position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1"])
    # 0000 passes, as UCI writes a null move; not out of check.
    add("null move", ["position startpos moves e2e4 0000 d2d4"],
        same_as=[fen_line("rnbqkbnr/pppppppp/8/8/3PP3/8/PPP2PPP/RNBQKBNR", "b KQkq d3 0 2")])
    add("null move in check", [fen_line("4k3/8/8/8/8/8/8/4K2r", "w - - 0 1", "0000 e1d2")],
        same_as=[fen_line("4k3/8/8/8/8/8/8/4K2r", "w - - 0 1")])
    # A pawn move onto the last rank without a promotion letter makes a queen.
    add("promotion letters k and p", [fen_line("8/4P3/8/8/8/8/4p3/k1K5", "w - - 0 1", "e7e8k e2e1p")],
        same_as=[fen_line("8/4P3/8/8/8/8/4p3/k1K5", "w - - 0 1")], judge=None)
    add("promotion letter in capitals", [fen_line("8/4P3/8/8/8/8/8/k1K5", "w - - 0 1", "e7e8N")],
        same_as=[fen_line("4N3/8/8/8/8/8/8/k1K5", "b - - 0 1")], judge=None)
    add("promotion without a letter", [fen_line("7k/3P4/8/8/8/8/8/K7", "w - - 0 1", "d7d8")],
        same_as=[fen_line("3Q3k/8/8/8/8/8/8/K7", "b - - 0 1")])
    add("promotion letter on a non-promotion", ["position startpos moves e2e4q"], same_as=["position startpos"])
    add("archbishop promotion on 8 files", [fen_line("8/4P3/8/8/8/8/8/k1K5", "w - - 0 1", "e7e8a")],
        same_as=[fen_line("8/4P3/8/8/8/8/8/k1K5", "w - - 0 1")], judge=None)

    # Go lines with huge, negative and missing numbers: one bestmove each.
    for line in ("go wtime 99999999999999999999999999999 btime 99999999999999999999999999999",
                 "go movetime 99999999999999999999", "go movetime 2147483648",
                 "go wtime 2147483647 btime 2147483647 winc 2147483647 binc 2147483647",
                 "go wtime 1 btime 1 movestogo 99999999999999999999", "go wtime 1000 btime 1000 movestogo 0",
                 "go wtime -1000 btime -1000", "go movetime -5", "go wtime btime", "go movetime", "go winc 5",
                 "go infinite", "go depth 99999", "go ponder", "go searchmoves e2e4", "gothic", "gofish", "go\t"):
        add(f"[{line}]", [line], bestmoves=1)
    add("go before any position", [], setup=(), same_as=None, judge=None, answer="0000")

    # Wait mode: a huge budget waits until stop; a negative one counts as no number.
    add("wait mode, huge move time, stop", ["go movetime 99999999999999999999", "isready", "stop"],
        readyoks=1, bestmoves=1, args=["-w"])
    add("wait mode, huge clock, stop", ["go wtime 1 btime 99999999999999999999", "stop"], bestmoves=1, args=["-w"])
    add("wait mode, quit while waiting", ["go movetime 99999999999999999999", "isready", "quit"], readyoks=1,
        bestmoves=1, args=["-w"], ends="quit")
    add("wait mode, end of input while waiting", ["go movetime 99999999999999999999"], bestmoves=1, args=["-w"],
        ends="eof")
    add("end of input right after go", ["go"], bestmoves=1, ends="eof")
    add("quit with more lines after it", ["go", "quit", "isready", "board"], bestmoves=1, ends="quit")
    add("wait mode, negative move time", ["go movetime -5"], bestmoves=1, args=["-w"])
    add("wait mode, stop before go", ["stop", "stop", "go movetime 300"], bestmoves=1, args=["-w"])
    # Lines that change nothing do not hold up the reader while an answer is held back.
    add("wait mode, ignored lines before isready and stop",
        ["go movetime 99999999999999999999", "debug on", "", "ponderhit", "ucinewgame", "xyzzy", "isready", "stop"],
        readyoks=1, bestmoves=1, args=["-w"])
    add("wait mode, uci while waiting", ["go movetime 99999999999999999999", "uci", "stop"], handshakes=1,
        bestmoves=1, args=["-w"])

    # Set-option lines: unknown names, empty values, long names.
    add("unknown option names", ["setoption name Hash value 128", "setoption name UCI_Chess960x value true",
                                 "setoption name UCI Variant value gothic", "setoption name UCI_Variant_ value gothic",
                                 "position startpos"],
        same_as=["position startpos"])
    add("option names in any case", ["setoption name uci_variant value capablanca", "setoption name UCI_GOTHIC value true",
                                     "setoption name uci_capablanca value FALSE", "position startpos"],
        same_as=GOTHIC, variant="gothic")
    add("empty option values", ["setoption name UCI_Variant value ", "setoption name UCI_Variant value",
                                "setoption name UCI_Variant", "setoption name", "setoption", "setoption name value x",
                                "setoption name UCI_Gothic value ", "position startpos"],
        setup=("setoption name UCI_Variant value gothic",), same_as=GOTHIC, variant="gothic")
    add("option name of 10 KiB", ["setoption name " + "UCI_Variant" * 931 + " value gothic", "position startpos"],
        same_as=["position startpos"])
    add("option value of 10 KiB", ["setoption name UCI_Variant value " + "g" * 10240, "position startpos"],
        same_as=["position startpos"], variant="g" * 10240)
    add("option value that is no word", ["setoption name UCI_Variant value -gothic", "position startpos"],
        same_as=["position startpos"])
    add("check option with odd values", ["setoption name UCI_Gothic value TRUE", "setoption name UCI_Capablanca value no",
                                         "setoption name UCI_Chess960 value tru", "position startpos"],
        same_as=GOTHIC, variant="gothic")
    add("unknown variant name", ["setoption name UCI_Variant value xiangqi", "position startpos"],
        same_as=["position startpos"], variant="xiangqi")
    add("variant name in capitals", ["setoption name UCI_Variant value Gothic", "position startpos"],
        same_as=["position startpos"], variant="Gothic")
    add("variant name of digits and underscores", ["setoption name UCI_Variant value 9_9", "position startpos"],
        same_as=["position startpos"], variant="9_9")
    add("variant with the value cut at a blank", ["setoption name UCI_Variant value capablanca chess",
                                                  "position startpos"],
        same_as=CAPABLANCA, variant="capablanca")
    add("unknown variant, interface castling passes unchanged",
        ["setoption name UCI_Variant value xyz", "position startpos moves e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 e1h1"],
        same_as=[fen_line("rnbqk2r/pppp1ppp/5n2/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1", "b kq - 5 4")],
        judge=("chess", True, fen_line("rnbqk2r/pppp1ppp/5n2/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1", "b ha - 5 4")),
        variant="xyz")
    return rows


def run_table(engine, referee, slow, only):
    failures = 0
    rows = [case for case in table() if only is None or only.lower() in case.name.lower()]
    started = time.monotonic()
    reference = Reference(engine, slow)
    for case in rows:
        begin = time.monotonic()
        try:
            run_case(case, engine, referee, reference, slow)
            print(f"ok    {case.name}  ({time.monotonic() - begin:.2f} s)", flush=True)
        except (Failure, EngineFault) as failure:
            failures += 1
            print(f"FAIL  {case.name}: {failure}", flush=True)
            if reference.session is not None and reference.session.pipe.proc.poll() is not None:
                reference = Reference(engine, slow)
    try:
        reference.close()
    except (Failure, EngineFault) as failure:
        failures += 1
        print(f"FAIL  reference engine: {failure}", flush=True)
    print(f"{len(rows) - failures} of {len(rows)} cases passed in {time.monotonic() - started:.1f} s")
    return failures == 0


def run_stress(engine, referee, slow, rounds):
    """isready, go and stop interleaved as fast as they can be sent, in both
    modes: each go gets exactly one legal bestmove, each isready one readyok,
    and no line is ever split or mixed."""
    generator = random.Random(20240611)
    openings = ["", "e2e4", "e2e4 e7e5", "d2d4 d7d5 c2c4", "e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3 a7a6"]
    for args in ([], ["-w"]):
        session = Session(engine, args, slow)
        try:
            session.uci()
            asked_ready, gos, pending = 0, 0, []
            for _ in range(rounds):
                opening = generator.choice(openings)
                position = "position startpos" + (f" moves {opening}" if opening else "")
                lines = [position]
                tail = generator.choice([["go movetime 50", "isready", "isready", "stop"],
                                         ["go wtime 3000 btime 3000", "isready"],
                                         ["go movetime 300", "isready", "stop", "isready"],
                                         ["go", "stop", "go movetime 1", "isready"],
                                         ["isready", "go movetime 20", "isready", "isready"]])
                lines += tail
                session.send(lines)
                asked_ready += tail.count("isready")
                for line in tail:
                    if line.startswith("go"):
                        gos += 1
                        pending.append(position)
            session.send(["isready"])
            asked_ready += 1
            ready, answers = 0, []
            while ready < asked_ready or len(answers) < gos:
                line = session.pipe.line(30 * slow, "the stress answers")
                if line == "readyok":
                    ready += 1
                elif line.startswith("bestmove "):
                    answers.append(line[len("bestmove "):])
                else:
                    raise Failure(f"unexpected line {line!r}")
            check(ready == asked_ready and len(answers) == gos,
                  f"{ready} readyok for {asked_ready} isready, {len(answers)} bestmove for {gos} go")
            for position, move in list(zip(pending, answers))[:: max(1, gos // 40)]:
                legal = referee.legal("chess", False, position)
                check(move in legal, f"bestmove {move} is not legal after {position}")
            session.quit()
            print(f"ok    stress {' '.join(args) or 'normal'}: {gos} go, {asked_ready} isready", flush=True)
        finally:
            session.pipe.kill()
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--engine", required=True)
    parser.add_argument("--referee", default=REFEREE, help="the fairy-stockfish program")
    parser.add_argument("--slow", type=float, default=1.0, help="multiplies every time-out (sanitizer builds)")
    parser.add_argument("--only", help="run the cases whose name holds this text")
    parser.add_argument("--stress", type=int, metavar="ROUNDS", help="run the isready/go/stop stress instead")
    parser.add_argument("--version", default="", help="the version the banner must name (default: any)")
    options = parser.parse_args()
    Session.version = options.version
    referee = Referee(options.referee)
    try:
        if options.stress:
            try:
                ok = run_stress(options.engine, referee, options.slow, options.stress)
            except (Failure, EngineFault) as failure:
                print(f"FAIL  stress: {failure}")
                ok = False
        else:
            ok = run_table(options.engine, referee, options.slow, options.only)
    finally:
        referee.close()
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
