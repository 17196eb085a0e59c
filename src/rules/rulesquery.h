// The rules query of the web edition: for a variant, a set-up FEN and moves,
// every position of the game, the SAN of each move, the legal moves of the
// last position with what they do, and whether and why the game has ended.
// The answers come from the engine's own FEN readers, move generator and
// notation; the page that asks knows no rule. The engine's state is not touched.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chess/board.h"
#include "chess/san.h"
#include "chess/variants.h"

struct TLegalMove {
  std::string Move;  // in the variant's notation
  std::string San;
  TCastlingSide Castling = TCastlingSide::None;
  std::string KingTo;    // castling: where the king ends
  std::string RookFrom;  // castling: where its rook stands
};

struct TRulesAnswer {
  bool Ok = false;
  std::string Error;              // when !Ok: why, in words for a person
  std::string Fen;                // the position after the moves: X-FEN (KQkq) in chess, Capablanca and
                                  // Gothic, rook files (WriteFEN) in the random variants
  std::string StartXFen;          // the set-up position for game records (WriteXFEN)
  std::vector<std::string> Fens;  // every position of the game: the set-up, then after each move
  std::vector<std::string> Sans;  // the SAN of each move given
  std::vector<TMove> Played;      // each move given, as the engine's move
  TStrArray Moves;                // the legal moves of the last position, generation order
  std::vector<TLegalMove> Legal;  // the same moves with what they do
  bool Check = false;
  bool Checkmate = false;
  bool Stalemate = false;
  std::string Result;             // "1-0", "0-1", "1/2-1/2" once the game has ended, else ""
  std::string Reason;             // why: checkmate, stalemate, fifty-move rule, threefold repetition, insufficient material
  bool WhiteCanMate = true;       // for a flag fall: whether the other side still wins
  bool BlackCanMate = true;
  // The strength of each level in this variant, as UCI_Elo reads it (the
  // variant table): the one figure the page shows beside a level.
  TLevelElos LevelElos{};
};

// Reads fen into pos when "position fen" would take it: the text, blanks
// folded, must be a whole FEN by the command's pattern (nothing before or
// after it), and LoadFEN must read it. Otherwise sets error (the FEN's text
// cut to 100 characters) and leaves pos as it was. The lenient reader, for
// tools that take what the engine takes; the query itself sets up with the
// strict ReadSetUpFEN.
bool AcceptFEN(std::string_view fen, TPosition& pos, std::string& error);

// Sets up fen (the variant's start position for exactly "startpos"; in the
// random variants for exactly "random" the setup that seed draws, with
// RandomBackRank; otherwise the strict ReadSetUpFEN) and plays moves one by one; each must be one of the
// legal moves of its position as the engine writes them for that variant
// (upper-case letters are read as lower case). Unknown variants, FENs that may
// not be set up and moves that are not legal give an answer with Ok false and
// the reason, which quotes the text received. Never raises.
TRulesAnswer AnswerRulesQuery(std::string_view variant, std::string_view fen, std::span<const std::string> moves,
                              std::uint64_t seed = 0);
