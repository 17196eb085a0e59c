#include "engine/handlers.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "chess/fen.h"
#include "chess/notation.h"
#include "chess/variants.h"
#include "engine/budget.h"
#include "engine/state.h"
#include "log/format.h"
#include "log/history.h"
#include "log/log.h"
#include "log/send.h"
#include "parser/patterns.h"

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

void SetVariantOption(std::string_view variantName, std::string_view value) {
  if (Lower(value) == "true") {
    Variant = variantName;
  } else if (Variant == variantName) {
    Variant = "chess";
  }
}

bool HandleSetOption(std::string_view line) {
  std::string name;
  std::string value;
  if (!ParseSetOption(line, name, value)) return false;
  // Option names are not case-sensitive in UCI; the UCI_Variant value is kept
  // as it came.
  const std::string option = Lower(name);
  if (option == "uci_chess960") {
    SetVariantOption("fischerandom", value);
  } else if (option == "uci_capablanca") {
    SetVariantOption("capablanca", value);
  } else if (option == "uci_caparandom") {
    SetVariantOption("caparandom", value);
  } else if (option == "uci_gothic") {
    SetVariantOption("gothic", value);
  } else if (option == "uci_variant") {
    Variant = value;
  }
  return true;
}

// The state goes first, so that a failing log cannot leave the old position.
void ClearPosition(std::string_view reason) {
  CurrentPosition = NoPosition();
  MoveHistory.clear();
  LogAppend(Format(" ** Position refused (%.*s): no position until the next one", static_cast<int>(reason.size()),
                   reason.data()),
            TLogTag::Note);
}

void HandlePosition(std::string_view line) {
  TStringArray moves;
  std::string fen;
  if (ParseStartPos(line, moves)) {
    fen = StartFEN(Variant);
  } else if (!ParseFenPos(line, fen, moves)) {
    ClearPosition("no startpos and no well-formed FEN");
    return;
  }
  TPosition next{};
  try {
    next = PositionFromFEN(fen);
  } catch (const TFenError& error) {
    ClearPosition(error.what());
    return;
  }
  TStringArray history;
  history.reserve(moves.size());
  for (const std::string& move : moves) {
    if (!PlayMove(next, move, Variant)) {
      LogAppend(Format(" ** Move %s cannot be played: it and the %zu moves after it are dropped", move.c_str(),
                       moves.size() - history.size() - 1),
                TLogTag::Note);
      break;
    }
    history.push_back(move);
  }
  CurrentPosition = next;
  MoveHistory = std::move(history);
}

std::uint32_t GoThinkCap(std::string_view line, bool blackToMove) { return MaxThinkTime(ParseGo(line), blackToMove); }

std::uint32_t GoMoveTime(std::string_view line, bool blackToMove) { return MoveBudget(ParseGo(line), blackToMove); }

void HandleGo(std::string_view line) {
  GoParams = ParseGo(line);
  MoveTime = MoveBudget(GoParams, CurrentPosition.BlackToMove);
  ThinkCap = MaxThinkTime(GoParams, CurrentPosition.BlackToMove);
  ThinkEvent.Reset();
  ThinkingThread = std::make_unique<TProcessus>();
  ThinkingThread->Start();
}

void HandleBoard() { Send(BoardText(CurrentPosition), TFlush::Now); }
