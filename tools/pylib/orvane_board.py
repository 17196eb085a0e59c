"""FEN placements and random start setups, for every script that needs them.

Square names are strings like "e1" on boards of 8 or 10 files and 8 ranks.
"""

import re

FILES = "abcdefghij"


def placement(fen):
    """Square name -> piece letter for the occupied squares of a FEN."""
    board = {}
    for row, text in enumerate(fen.split()[0].split("/")):
        rank, file = 8 - row, 0
        for token in re.findall(r"\d+|.", text):
            if token.isdigit():
                file += int(token)
            else:
                if file < len(FILES):
                    board[f"{FILES[file]}{rank}"] = token
                file += 1
    return board


def width(fen):
    """The number of files of a FEN, read from its first rank."""
    rank = fen.split()[0].split("/")[0]
    return sum(int(token) if token.isdigit() else 1 for token in re.findall(r"\d+|.", rank))


def random_back_rank(files, rng):
    """White's back rank of a random start: bishops on opposite colours, king
    between the rooks; on ten files the archbishop and chancellor as well."""
    rank = [None] * files
    rank[rng.randrange(0, files, 2)] = "B"
    rank[rng.randrange(1, files, 2)] = "B"
    pieces = ["Q", "N", "N"] + (["A", "C"] if files == 10 else [])
    rng.shuffle(pieces)
    free = [f for f in range(files) if rank[f] is None]
    rng.shuffle(free)
    for piece, f in zip(pieces, free):
        rank[f] = piece
    rest = sorted(f for f in range(files) if rank[f] is None)
    for piece, f in zip("RKR", rest):
        rank[f] = piece
    return "".join(rank)


def setup_fen(back_rank):
    """Start FEN of a back rank, mirrored for black, castling written as rook
    files (Shredder letters), king side first."""
    files = len(back_rank)
    rooks = [f for f, p in enumerate(back_rank) if p == "R"]
    field = FILES[rooks[1]].upper() + FILES[rooks[0]].upper() + FILES[rooks[1]] + FILES[rooks[0]]
    empty = str(files)
    return (f"{back_rank.lower()}/{'p' * files}/{empty}/{empty}/{empty}/{empty}/"
            f"{'P' * files}/{back_rank} w {field} - 0 1")


def random_setup_fen(files, rng):
    """A random start FEN of files files (Chess960 on 8, Capablanca random on 10)."""
    return setup_fen(random_back_rank(files, rng))
