// The variants the engine plays and the position each one starts from.
#pragma once

#include <array>
#include <string_view>

constexpr std::string_view OrthodoxStartFEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr std::string_view CapablancaStartFEN = "rnabqkbcnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNABQKBCNR w KQkq - 0 1";
constexpr std::string_view GothicStartFEN = "rnbqckabnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNBQCKABNR w KQkq - 0 1";

struct TVariant {
  std::string_view Name;      // as UCI_Variant names it
  std::string_view StartFEN;  // what "position startpos" sets up
  int Files;                  // board width of the variant's games
  bool RandomSetup;           // back ranks shuffled, castling from any king and rook files
};

// The random variants have no fixed setup: their games come with a FEN, and
// startpos gives the orthodox position.
constexpr std::array<TVariant, 5> Variants{{
    {"chess", OrthodoxStartFEN, 8, false},
    {"fischerandom", OrthodoxStartFEN, 8, true},
    {"capablanca", CapablancaStartFEN, 10, false},
    {"caparandom", OrthodoxStartFEN, 10, true},
    {"gothic", GothicStartFEN, 10, false},
}};

// The variant of an engine name, or of chess960 (the name other programs use
// for fischerandom); nullptr for any other name.
const TVariant* FindVariant(std::string_view name);

// The start FEN of a variant; the orthodox one for a name the engine does not know.
std::string_view StartFEN(std::string_view variant);

// The variant whose rules and castling notation a game follows, from the
// UCI_Variant name and the Chess960 flag, which GUIs set in either order. The
// flag keeps the setup and makes castling king onto rook: chess becomes
// fischerandom, capablanca and gothic become caparandom (Gothic's setup is one
// of its setups). Other names, the random variants included, are played as
// they are, flag or not.
std::string_view PlayedVariant(std::string_view variant, bool chess960);
