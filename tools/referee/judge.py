"""fairy-stockfish as the referee: legal moves, check state and FEN of a position.

The referee runs each variant in that variant's own castling notation (no
UCI_Chess960 for the orthodox ones), so its legal-move list is exactly what may
travel on the wire and a castling move in the wrong notation is simply absent.
"""

import re
import time

from uci import Engine, EngineFault, READY_TIMEOUT

_LEGAL = re.compile(r"([a-j]\d+[a-j]\d+\S*): 1")


class Position:
    def __init__(self, legal, fen, in_check):
        self.legal = legal          # move strings in wire notation
        self.fen = fen
        self.in_check = in_check

    @property
    def key(self):
        """Placement, side, castling and en passant: what repetition compares."""
        return " ".join(self.fen.split()[:4])

    @property
    def halfmove_clock(self):
        return int(self.fen.split()[4])


class Judge:
    def __init__(self, fsf_path):
        self.engine = Engine("referee", [fsf_path], strict=False)
        self.engine.handshake()
        self.variant = None

    def configure(self, variant):
        if variant is self.variant:
            return
        e = self.engine
        e.send(f"setoption name UCI_Chess960 value {'true' if variant.random else 'false'}")
        e.send(f"setoption name UCI_Variant value {variant.fsf_name}")
        e.ready()
        self.variant = variant

    def position(self, start, moves):
        """start is "startpos" or "fen <FEN>"; moves in wire notation."""
        e = self.engine
        line = f"position {start}" + (" moves " + " ".join(moves) if moves else "")
        e.send(line)
        e.send("go perft 1")
        legal = []
        deadline = time.monotonic() + READY_TIMEOUT
        while True:
            _, text = e._next(deadline, "perft result")
            m = _LEGAL.fullmatch(text)
            if m:
                legal.append(m.group(1))
            elif text.startswith("Nodes searched"):
                if int(text.split(":")[1]) != len(legal):
                    raise EngineFault("malformed", f"referee perft count mismatch after {line}")
                break
        e.send("d")
        e.send("isready")
        fen = checkers = None
        while True:
            _, text = e._next(deadline, "board display")
            if text.startswith("Fen: "):
                fen = text[5:].strip()
            elif text.startswith("Checkers:"):
                checkers = text[9:].split()
            elif text == "readyok":
                break
        if fen is None or checkers is None:
            raise EngineFault("malformed", f"referee did not describe the position after {line}")
        return Position(legal, fen, bool(checkers))

    def close(self):
        self.engine.quit()
