/*
 * Defines the process-wide state of the command loop with its start-up values: an empty program, a
 * position without squares, plain chess without Chess960, and full strength with UCI_Elo at its
 * top.
 */
#include "engine/state.h"

#include <algorithm>

#include "engine/strength.h"

TProgram Program{"", nullptr, false, nullptr};
TPosition CurrentPosition = NoPosition();
TStringArray GameHistory;
TRandom Generator;
std::string Variant = "chess";
bool Chess960Flag = false;
std::uint32_t MoveTime = 0;
TGoParams GoParams;
bool WaitMode = false;
std::uint32_t SeedOption = 0;
int SkillLevel = MaxSkillLevel;
bool LimitStrength = false;
int EloOption = MaxUciElo;
bool InfoOption = false;
bool DebugMode = false;
bool TraceThink = false;
TEvent ThinkEvent;
std::unique_ptr<TProcessus> ThinkingThread;

// Every cell is a border cell and no castling file is set, so the position holds no pieces to
// move.
TPosition NoPosition() {
  TPosition pos{};
  pos.Board.fill(BorderCell);
  pos.CastlingFiles.fill(NoCastling);
  SetEnPassantText(pos, "-");
  return pos;
}
