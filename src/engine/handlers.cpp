#include "engine/handlers.h"

#include <algorithm>
#include <optional>
#include <string>

#include "chess/fen.h"
#include "chess/notation.h"
#include "chess/variants.h"
#include "engine/budget.h"
#include "engine/options.h"
#include "engine/state.h"
#include "log/format.h"
#include "log/log.h"
#include "log/send.h"
#include "parser/patterns.h"
#include "select/random.h"

namespace {

// The decimal number of text when it is one within 0..MaxSeed; nothing otherwise.
std::optional<std::uint32_t> SeedValue(std::string_view text) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > MaxSeed) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

}  // namespace

void SetSeedOption(std::string_view value) {
  const std::optional<std::uint32_t> seed = SeedValue(value);
  if (!seed) {
    LogAppend(Format(" ** Seed %.*s is not a number from 0 to %u: ignored", static_cast<int>(value.size()),
                     value.data(), MaxSeed),
              TLogTag::Note);
    return;
  }
  // Back to 0 from a fixed seed: the games become the process's own again.
  if (*seed == 0 && SeedOption != 0) Generator.Seed(StartUpSeed());
  SeedOption = *seed;
  if (SeedOption > 0) Generator.Seed(SeedOption);
}

void HandleNewGame() {
  if (SeedOption == 0) return;
  Generator.Seed(SeedOption);
  LogAppend(Format(" ** New game: the generator is reseeded with %u", SeedOption), TLogTag::Note);
}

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
    // A flag beside the variant, not a variant: GUIs send it before or after UCI_Variant.
    Chess960Flag = Lower(value) == "true";
  } else if (option == "uci_capablanca") {
    SetVariantOption("capablanca", value);
  } else if (option == "uci_caparandom") {
    SetVariantOption("caparandom", value);
  } else if (option == "uci_gothic") {
    SetVariantOption("gothic", value);
  } else if (option == "uci_variant") {
    Variant = value;
  } else if (option == "seed") {
    // A number only when the whole value is one: "77 78" or "5.0" is none.
    SetSeedOption(SetOptionValueText(line));
  } else {
    SetMoreOption(option, SetOptionValueText(line), Program.HasLevels);
  }
  return true;
}

// The state goes first, so that a failing log cannot leave the old position.
void ClearPosition(std::string_view reason) {
  CurrentPosition = NoPosition();
  GameHistory.clear();
  LogAppend(Format(" ** Position refused (%.*s): no position until the next one", static_cast<int>(reason.size()),
                   reason.data()),
            TLogTag::Note);
}

namespace {

// Plays the move list on pos up to its first word that names no legal move
// ("0000" passes); that word and the rest are dropped, logged. Returns the
// last moves played, as many as the move choice reads.
TStringArray PlayMoveList(TPosition& pos, std::string_view moves) {
  TStringArray recent;
  std::string_view word;
  std::size_t played = 0;
  while (NextMoveWord(moves, word)) {
    if (!(word == "0000" ? PlayNullMove(pos) : PlayMove(pos, word, PlayedVariant(Variant, Chess960Flag)))) {
      LogAppend(Format(" ** Move %.*s after %zu moves cannot be played: it and the rest of the line are dropped",
                       static_cast<int>(std::min<std::size_t>(word.size(), 100)), word.data(), played),
                TLogTag::Note);
      break;
    }
    ++played;
    if (recent.size() == KeptMoves) recent.erase(recent.begin());
    recent.emplace_back(word);
  }
  return recent;
}

}  // namespace

void HandlePosition(std::string_view line) {
  std::string_view moves;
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
  TStringArray history = PlayMoveList(next, moves);
  CurrentPosition = next;
  GameHistory = std::move(history);
}

std::uint32_t GoThinkCap(std::string_view line, bool blackToMove) { return MaxThinkTime(ParseGo(line), blackToMove); }

std::uint32_t GoMoveTime(std::string_view line, bool blackToMove) { return MoveBudget(ParseGo(line), blackToMove); }

void SetGoLimits(std::string_view line) {
  GoParams = ParseGo(line);
  MoveTime = MoveBudget(GoParams, CurrentPosition.BlackToMove);
  TraceThink = DebugMode;
  ThinkEvent.Reset();
}

void HandleGo(std::string_view line) {
  SetGoLimits(line);
  if (!ThinkingThread) ThinkingThread = std::make_unique<TProcessus>();
  ThinkingThread->Start();
}

void HandleBoard() { Send(BoardText(CurrentPosition), TFlush::Now); }
