"""Variants and castling notation for the referee (random setups: orvane_board).

Castling on the wire: the orthodox variants (chess, capablanca, gothic) write
the king's step (e1g1, f1i1, f1c1 ...), the random ones write the king moving
onto its own rook.  fairy-stockfish with UCI_Chess960 on writes the king-onto-
rook form everywhere, so its moves are mapped when it plays an orthodox variant
in that mode.
"""

from dataclasses import dataclass

from orvane_board import FILES, placement


@dataclass(frozen=True)
class Variant:
    name: str            # our name, used in reports
    files: int
    random: bool         # setup drawn per game, sent with "position fen"
    fsf_name: str        # fairy-stockfish's UCI_Variant value
    castling: dict       # interface form -> king-onto-rook form (orthodox variants only)


_CHESS_CASTLING = {"e1g1": "e1h1", "e1c1": "e1a1", "e8g8": "e8h8", "e8c8": "e8a8"}
_WIDE_CASTLING = {"f1i1": "f1j1", "f1c1": "f1a1", "f8i8": "f8j8", "f8c8": "f8a8"}

VARIANTS = {
    "chess": Variant("chess", 8, False, "chess", _CHESS_CASTLING),
    "fischerandom": Variant("fischerandom", 8, True, "chess", {}),
    "capablanca": Variant("capablanca", 10, False, "capablanca", _WIDE_CASTLING),
    "gothic": Variant("gothic", 10, False, "gothic", _WIDE_CASTLING),
    "caparandom": Variant("caparandom", 10, True, "caparandom", {}),
}


def kqkq_castling(fen):
    """The same FEN with KQkq castling when that names the same rooks for every
    reader (the castling rook is the only rook on its side of the king, so the
    nearest and the outermost rook coincide); None when it would be ambiguous."""
    fields = fen.split()
    if fields[2] == "-":
        return fen
    board = placement(fen)
    out = []
    for letter in fields[2]:
        white = letter.isupper()
        rank = "1" if white else "8"
        king, rook = ("K", "R") if white else ("k", "r")
        king_files = [f for f in range(10) if board.get(f"{FILES[f]}{rank}") == king]
        if len(king_files) != 1:
            return None
        kf = king_files[0]
        if letter in "KQkq":
            out.append(letter)
            continue
        rf = FILES.index(letter.lower())
        side = range(kf + 1, 10) if rf > kf else range(0, kf)
        rooks = [f for f in side if board.get(f"{FILES[f]}{rank}") == rook]
        if rooks != [rf]:
            return None
        out.append(("K" if rf > kf else "Q") if white else ("k" if rf > kf else "q"))
    fields[2] = "".join(out)
    return " ".join(fields)


def to_king_onto_rook(variant, board, move):
    """Interface castling of an orthodox variant -> king-onto-rook form."""
    target = variant.castling.get(move)
    if target and board.get(move[:2]) == ("K" if move[1] == "1" else "k"):
        return target
    return move


def to_interface(variant, board, move):
    """King-onto-rook castling -> the variant's interface form."""
    if not variant.castling:
        return move
    king, rook = board.get(move[:2]), board.get(move[2:4])
    if king in ("K", "k") and rook == ("R" if king == "K" else "r"):
        for interface, internal in variant.castling.items():
            if internal == move:
                return interface
    return move
