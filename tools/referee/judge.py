"""fairy-stockfish as the referee: legal moves, check state and FEN of a position.

The referee runs each variant in that variant's own castling notation (no
UCI_Chess960 for the orthodox ones), so its legal-move list is exactly what may
travel on the wire and a castling move in the wrong notation is simply absent.
"""

from orvane_uci import REFEREE_TIMEOUT, EngineFault, Fairy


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
