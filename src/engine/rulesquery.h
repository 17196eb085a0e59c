// The rules query of the web edition: for a variant, a FEN and moves, the
// position reached, its legal moves and whether the game has ended there. The
// answers come from the engine's own FEN reader, move generator and notation;
// nothing here knows a rule of its own. The engine's state is not touched.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "chess/board.h"

struct TRulesAnswer {
  bool Ok = false;
  std::string Error;  // when !Ok: why, in words for a person
  std::string Fen;    // the position after the moves, as WriteFEN writes it
  TStrArray Moves;    // its legal moves in the variant's notation, generation order
  bool Check = false;
  bool Checkmate = false;
  bool Stalemate = false;
};

// Reads fen into pos when "position fen" would take it: the text, blanks
// folded, must be a whole FEN by the command's pattern (nothing before or
// after it), and LoadFEN must read it. Otherwise sets error (the FEN's text
// cut to 100 characters) and leaves pos as it was.
bool AcceptFEN(std::string_view fen, TPosition& pos, std::string& error);

// Sets up fen ("startpos": the variant's start position) and plays moves one
// by one; each must be one of the legal moves of its position as the engine
// writes them for that variant (upper-case promotion letters are read as lower
// case). Unknown variants, FENs that are not taken and moves that are not
// legal give an answer with Ok false and the reason. Never raises.
TRulesAnswer AnswerRulesQuery(std::string_view variant, std::string_view fen, std::span<const std::string> moves);
