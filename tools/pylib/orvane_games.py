"""What every game-playing tool shares: the referee's verdict on a position,
the end-of-game rules, and the pool of worker threads that play games.

The referee is fairy-stockfish. It runs each variant in that variant's own
castling notation (no UCI_Chess960 for the orthodox ones), so its legal-move
list is exactly what may travel on the wire and a castling move in the wrong
notation is simply absent.
"""

import collections
import queue
import threading
import time

from orvane_board import placement
from orvane_uci import REFEREE_TIMEOUT, EngineFault, Fairy


class Position:
    def __init__(self, legal, fen, in_check):
        self.legal = legal          # move strings in wire notation
        self.fen = fen
        self.in_check = in_check

    @property
    def key(self):
        """The repetition key: placement, side, castling and en passant."""
        return " ".join(self.fen.split()[:4])

    @property
    def halfmove_clock(self):
        return int(self.fen.split()[4])

    @property
    def side(self):
        """"w" or "b": the side to move."""
        return self.fen.split()[1]


class Judge:
    def __init__(self, fsf_path):
        self.engine = Fairy(fsf_path, "referee")
        self.variant = None

    def configure(self, variant):
        if variant is self.variant:
            return
        self.engine.set_variant(variant.fsf_name, variant.random)
        self.variant = variant

    def position(self, start, moves):
        """start is "startpos" or "fen <FEN>"; moves in wire notation."""
        line = start + (" moves " + " ".join(moves) if moves else "")
        answer = self.engine.perft(line, 1, REFEREE_TIMEOUT)
        if any(count != 1 for count in answer.counts.values()):
            raise EngineFault("malformed", f"referee perft count mismatch after position {line}")
        fen, checkers = self.engine.describe(REFEREE_TIMEOUT)
        return Position(list(answer.counts), fen, bool(checkers))

    def close(self):
        self.engine.quit()


def insufficient(fen):
    """Neither side can ever mate: bare kings, one knight or bishop beside them,
    or bishops alone, all on squares of one colour."""
    others = [(sq, p) for sq, p in placement(fen).items() if p not in "Kk"]
    if len(others) <= 1 and all(p in "NnBb" for _, p in others):
        return True
    if others and all(p in "Bb" for _, p in others):
        colours = {("abcdefghij".index(sq[0]) + int(sq[1:])) % 2 for sq, _ in others}
        return len(colours) == 1
    return False


class Repetitions:
    """How often each position of one game has stood on the board, by the
    one repetition key."""

    def __init__(self, start):
        self.seen = collections.Counter([start.key])

    def add(self, pos):
        self.seen[pos.key] += 1

    def threefold(self, pos):
        return self.seen[pos.key] >= 3


def game_over(pos, repetitions, mover, plies, max_plies):
    """(result, reason) when the game is over once mover ("w" or "b") has
    moved into pos, else None: checkmate, stalemate, the fifty-move rule,
    threefold repetition, insufficient material, or the ply cap."""
    if not pos.legal:
        if pos.in_check:
            return ("1-0" if mover == "w" else "0-1"), "checkmate"
        return "1/2-1/2", "stalemate"
    if pos.halfmove_clock >= 100:
        return "1/2-1/2", "fifty"
    if repetitions.threefold(pos):
        return "1/2-1/2", "threefold"
    if insufficient(pos.fen):
        return "1/2-1/2", "material"
    if plies >= max_plies:
        return "1/2-1/2", "cap"
    return None


def run_pool(items, jobs, make_worker, play, finish, deadline=None):
    """Plays items on jobs threads, each with its own worker (make_worker()),
    until they are all taken or the deadline (monotonic seconds) has passed.
    play(worker, item) plays one and returns a function to call under the
    pool's lock (the place to record and print), or None. At the end each
    worker is closed (worker.close()) and finish(worker) is called under the
    lock. Returns the number of items left."""
    todo = queue.Queue()
    for item in items:
        todo.put(item)
    lock = threading.Lock()

    def work():
        worker = make_worker()
        try:
            while deadline is None or time.monotonic() < deadline:
                try:
                    item = todo.get_nowait()
                except queue.Empty:
                    break
                report = play(worker, item)
                if report is not None:
                    with lock:
                        report()
        finally:
            worker.close()
            with lock:
                finish(worker)

    threads = [threading.Thread(target=work) for _ in range(max(1, jobs))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return todo.qsize()
