// The UCI command patterns: recognisers for the set-option and position lines,
// and the clock fields of go lines. Each says whether the line has its shape
// and hands back the values it carries; none judges whether a FEN or a move
// makes sense.
//
// Lines reach them folded (FoldBlanks). Patterns are searched (not anchored)
// with Perl-style leftmost, greedy, backtracking semantics and are
// case-sensitive. Numbers are decimal digit
// strings clamped to the signed 32-bit range; a recogniser never raises.
// Only the main thread calls them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "chess/board.h"

// "setoption name (.+) value (\w+)": name runs up to the last " value ", value
// is the first word after it. Both are emptied first.
bool ParseSetOption(std::string_view line, std::string& name, std::string& value);

// The whole value of a set-option line: everything after its last " value "
// (where ParseSetOption's name ends), for options that must judge all of it.
std::string_view SetOptionValueText(std::string_view line);

// True when the line begins with "position startpos". Whatever the result,
// moves becomes the move list: the words after the line's second one, a
// leading word "moves" left out (a view into line).
bool ParseStartPos(std::string_view line, std::string_view& moves);

// "position fen <four to six fields>( moves ...)?": fen is emptied first; on a
// match it holds six fields, the counters a four- or five-field FEN leaves out
// written as 0 and 1, and moves the move list after " moves " (a view into
// line, empty without it). A FEN without its counters must end the line or
// stand before " moves". Without a match moves keeps its content.
bool ParseFenPos(std::string_view line, std::string& fen, std::string_view& moves);

// The next word of a move list (words separated by single blanks, as in a
// folded line), taken off its front; false when none is left.
bool NextMoveWord(std::string_view& moves, std::string_view& word);

// The clock fields of a go line, in milliseconds (moves for MovesToGo);
// empty where the line does not give the field.
struct TGoParams {
  std::optional<std::int32_t> WhiteTime, BlackTime;
  std::optional<std::int32_t> WhiteIncrement, BlackIncrement;
  std::optional<std::int32_t> MovesToGo;
  std::optional<std::int32_t> MoveTime;
};

// The clock keywords wtime, btime, winc, binc, movestogo and movetime, each
// followed by a digit string, wherever they stand in a go line; other tokens
// are skipped. The five times also take a minus sign before the digits, and
// a negative time counts as 0. The first occurrence of a keyword counts; a
// keyword without a number after it gives nothing.
TGoParams ParseGo(std::string_view line);

// The line as it is dispatched: without leading and trailing blanks and tabs,
// every run of them inside turned into one blank.
std::string FoldBlanks(std::string_view line);
// The same in place, for a line that may be megabytes long.
void FoldBlanksInPlace(std::string& line);

// text with its ASCII letters in lower case: option names and values, and
// moves, are read in either case.
std::string Lower(std::string_view text);

// A decimal digit string as a signed 32-bit number, clamped to INT32_MAX.
std::int32_t ClampedNumber(std::string_view digits);
