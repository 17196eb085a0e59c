// The variants the engine plays: every fact that differs between them, in
// one table. The command loop, the notation, the levels and the rules query
// all look a variant up here.
#pragma once

#include <array>
#include <string_view>

constexpr std::string_view OrthodoxStartFEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr std::string_view CapablancaStartFEN = "rnabqkbcnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNABQKBCNR w KQkq - 0 1";
constexpr std::string_view GothicStartFEN = "rnbqckabnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNBQCKABNR w KQkq - 0 1";

// How the interface writes castling: the king's own step, on a board of 8
// files (e1g1) or of 10 (f1i1), or the king moving onto its rook.
enum class TCastlingNotation { KingStep8, KingStep10, KingOntoRook };

// Levels 0..20 (the skill levels).
constexpr int LevelCount = 21;
using TLevelElos = std::array<int, LevelCount>;

struct TVariant {
  std::string_view Name;        // as UCI_Variant names it
  std::string_view XBoardName;  // as XBoard's "variant" command names it
  std::string_view StartFEN;    // what "position startpos" sets up
  int Files;                    // board width of the variant's games
  bool RandomSetup;             // back ranks shuffled, castling from any king and rook files
  TCastlingNotation Castling;
  // With UCI_Chess960 on: the variant whose castling notation the game then
  // uses (king onto rook), and the game whose levels it is played at.
  std::string_view Chess960Notation;
  std::string_view Chess960Game;
  // The Elo each level plays at, measured by the levels ladder (doc/levels.md),
  // each level fitted on its games against the ladder's fixed rungs and its
  // neighbouring levels together, made to rise. Chess and Chess960 are shifted
  // onto the scale of Debian's stockfish 15.1 with UCI_LimitStrength (level
  // 20 at 1018 and 1035, from its games against stockfish at UCI_Elo 1350);
  // the 10x8 variants keep the ladder's scale, orvane-random = 0. Where a
  // level measured below 0 it is listed at 0 or just above the level under it.
  TLevelElos LevelElos;
};

// The random variants have no fixed setup: their games come with a FEN, and
// startpos gives the orthodox position.
constexpr std::array<TVariant, 5> Variants{{
    {"chess", "normal", OrthodoxStartFEN, 8, false, TCastlingNotation::KingStep8, "fischerandom", "fischerandom",
     {0, 1, 9, 22, 76, 131, 220, 281, 282, 347, 407, 444, 536, 606, 675, 769, 811, 909, 949, 954, 1018}},
    {"fischerandom", "fischerandom", OrthodoxStartFEN, 8, true, TCastlingNotation::KingOntoRook, "fischerandom",
     "fischerandom", {0, 1, 2, 42, 53, 116, 214, 215, 217, 302, 324,
                      345, 358, 445, 482, 604, 731, 901, 933, 985, 1035}},
    {"capablanca", "capablanca", CapablancaStartFEN, 10, false, TCastlingNotation::KingStep10, "caparandom",
     "caparandom", {3, 113, 177, 193, 194, 276, 358, 448, 548, 583, 584,
                    682, 782, 848, 977, 994, 1096, 1237, 1297, 1311, 1390}},
    {"caparandom", "caparandom", OrthodoxStartFEN, 10, true, TCastlingNotation::KingOntoRook, "caparandom",
     "caparandom", {0, 32, 143, 208, 225, 334, 446, 492, 557, 599, 622,
                    623, 667, 668, 710, 819, 971, 992, 1037, 1062, 1126}},
    // Gothic with the flag keeps Gothic's setup and strength; only its
    // castling is written king onto rook, as Capablanca random's.
    {"gothic", "gothic", GothicStartFEN, 10, false, TCastlingNotation::KingStep10, "caparandom", "gothic",
     {11, 59, 201, 235, 284, 409, 519, 581, 701, 752, 859,
      934, 1021, 1079, 1187, 1279, 1423, 1568, 1588, 1625, 1626}},
}};

// The variant of an engine name, or of chess960 (the name other programs use
// for fischerandom); nullptr for any other name.
const TVariant* FindVariant(std::string_view name);
// The variant of an XBoard name ("normal" is chess); nullptr for any other.
const TVariant* FindXBoardVariant(std::string_view name);

// The start FEN of a variant; the orthodox one for a name the engine does not know.
std::string_view StartFEN(std::string_view variant);

// The variant whose rules and castling notation a game follows, from the
// UCI_Variant name and the Chess960 flag, which GUIs set in either order. The
// flag keeps the setup and makes castling king onto rook: chess becomes
// fischerandom, capablanca and gothic become caparandom. Other names, the
// random variants included, are played as they are, flag or not.
std::string_view PlayedVariant(std::string_view variant, bool chess960);

// The game whose levels a game is played at: as PlayedVariant, but Gothic
// with the flag stays Gothic. Unknown names count as chess.
std::string_view LevelVariant(std::string_view variant, bool chess960);
