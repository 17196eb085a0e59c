// The UCI command patterns: recognisers for the set-option, position and timed
// go lines. Each says whether the line has its shape and hands back the values
// it carries; none judges whether a FEN or a move makes sense.
//
// Patterns are searched (not anchored) with Perl-style leftmost, greedy,
// backtracking semantics and are case-sensitive. Numbers are decimal digit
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

// True when the line begins with "position startpos". Whatever the result,
// moves becomes every move string found in the whole line, left to right.
bool ParseStartPos(std::string_view line, TStringArray& moves);

// "position fen <six fields>( moves ...)?": fen is emptied first; on a match it
// holds the six fields and moves the move strings after " moves ". Without a
// match moves keeps its content.
bool ParseFenPos(std::string_view line, std::string& fen, TStringArray& moves);

// The clock fields of a go line, in milliseconds (moves for MovesToGo);
// empty where the line does not give the field.
struct TGoParams {
  std::optional<std::int32_t> WhiteTime, BlackTime;
  std::optional<std::int32_t> WhiteIncrement, BlackIncrement;
  std::optional<std::int32_t> MovesToGo;
  std::optional<std::int32_t> MoveTime;
};

// The go recognisers write their outputs only when the line has their shape.
// Which time (and which increment) is white's follows the first colour letter
// of its pair alone.
bool ParseGoMoveTime(std::string_view line, std::int32_t& moveTime);
bool ParseGoTimes(std::string_view line, std::int32_t& whiteTime, std::int32_t& blackTime);
bool ParseGoMovesToGo(std::string_view line, std::int32_t& whiteTime, std::int32_t& blackTime,
                      std::int32_t& movesToGo);
bool ParseGoIncrements(std::string_view line, std::int32_t& whiteTime, std::int32_t& blackTime,
                       std::int32_t& whiteIncrement, std::int32_t& blackIncrement);

// Every move string in text (file a..j, digit, file a..j, digit, optional
// lower-case r n b q a c), left to right, matches not overlapping.
TStringArray CollectMoves(std::string_view text);

// A decimal digit string as a signed 32-bit number, clamped to INT32_MAX.
std::int32_t ClampedNumber(std::string_view digits);
