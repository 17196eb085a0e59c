// A game record read by the engine's rules: its variant from the [Variant]
// tag, its set-up from [FEN] (or the variant's start), and each SAN matched
// against the SAN the engine writes for the legal moves.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chess/board.h"
#include "chess/variants.h"
#include "pgn/pgn.h"

// The variant a [Variant] tag names, as cutechess-cli, XBoard and the page
// write it (any case): "" or standard/normal/chess, chess960/fischerandom,
// capablanca, caparandom, gothic. nullptr for any other.
const TVariant* PgnVariant(std::string_view tag);

// The legal move of pos that san names: the engine's SAN of it, the check
// and annotation marks aside; castling also as 0-0; a promotion also without
// "="; a piece named with more of its square than needed. Nothing when no
// legal move, or more than one, fits.
std::optional<TMove> MatchSAN(const TPosition& pos, std::span<const TMove> legal, std::string_view san);

struct TReplayedGame {
  std::string Error;  // why the game cannot be read, naming the move; "" when it can
  const TVariant* Variant = nullptr;
  TPosition Start{};
  std::vector<TMove> Moves;  // the game's moves, castling as king onto rook
};

// Sets the game up and plays its moves.
TReplayedGame ReplayGame(const TPgnGame& game);
