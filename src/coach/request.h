// The coach's questions as the web edition and scripts ask them: a variant,
// a set-up FEN (or "startpos") and the moves played, in the variant's
// interface notation as the rules query takes them (rules/rulesquery.h).
// Each answer is one JSON object text; moves in it are given in that
// notation and in SAN. A question the rules refuse gets {"ok":false,"error"}.
#pragma once

#include <span>
#include <string>
#include <string_view>

// Every move judged: {"ok":true,"plies":[{"ply","move","san","class",
// "score","bestScore","better":{"move","san"}|null,"reason","line":[{"move",
// "san"}]}],"counts":{"white":{"inaccuracies","mistakes","blunders"},
// "black":{...}}}. Scores are the three-ply material scores for the side to
// move (a pawn 100), +-100000 for a mate in one given or allowed.
std::string ReviewAnswer(std::string_view variant, std::string_view fen, std::span<const std::string> moves);

// The move orvane plays at full strength after the moves, and why:
// {"ok":true,"move","san","score","reason","line"}; move null when the game
// is over.
std::string HintAnswer(std::string_view variant, std::string_view fen, std::span<const std::string> moves);

// What the side not to move threatens after the moves:
// {"ok":true,"threat":{"move","san","score","reason","line"}|null}.
std::string ThreatAnswer(std::string_view variant, std::string_view fen, std::span<const std::string> moves);
