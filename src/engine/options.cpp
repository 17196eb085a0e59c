#include "engine/options.h"

#include <optional>
#include <string>

#include "engine/state.h"
#include "engine/strength.h"
#include "log/format.h"
#include "log/log.h"
#include "log/send.h"
#include "parser/patterns.h"

namespace {

// A decimal number (a minus sign allowed) within min..max; nothing otherwise.
std::optional<int> SpinValue(std::string_view text, int min, int max) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty() || text.size() > 9) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  if (value < min || value > max) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<bool> CheckValue(std::string_view text) {
  const std::string lower = Lower(text);
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

void LogRefused(std::string_view name, std::string_view value) {
  LogAppend(Format(" ** Option %.*s cannot take %.*s: ignored", static_cast<int>(name.size()), name.data(),
                   static_cast<int>(value.size()), value.data()),
            TLogTag::Note);
}

template <typename T>
void Assign(T& option, std::optional<T> value, std::string_view name, std::string_view text) {
  if (value) {
    option = *value;
  } else {
    LogRefused(name, text);
  }
}

}  // namespace

void SendMoreOptionLines(bool hasLevels) {
  if (hasLevels) {
    Send(Format("option name Skill Level type spin default %d min %d max %d", MaxSkillLevel, MinSkillLevel,
                MaxSkillLevel),
         TFlush::Later);
    Send("option name UCI_LimitStrength type check default false", TFlush::Later);
    Send(Format("option name UCI_Elo type spin default %d min %d max %d", MaxUciElo, MinUciElo, MaxUciElo),
         TFlush::Later);
  }
  Send("option name Info type check default false", TFlush::Later);
}

bool SetMoreOption(std::string_view name, std::string_view value, bool hasLevels) {
  if (name == "info") {
    Assign(InfoOption, CheckValue(value), name, value);
    return true;
  }
  if (!hasLevels) return false;
  if (name == "skill level") {
    Assign(SkillLevel, SpinValue(value, MinSkillLevel, MaxSkillLevel), name, value);
  } else if (name == "uci_limitstrength") {
    Assign(LimitStrength, CheckValue(value), name, value);
  } else if (name == "uci_elo") {
    Assign(EloOption, SpinValue(value, MinUciElo, MaxUciElo), name, value);
  } else {
    return false;
  }
  return true;
}

void HandleDebug(std::string_view line) {
  if (line == "debug on") {
    DebugMode = true;
  } else if (line == "debug off") {
    DebugMode = false;
  } else {
    LogAppend(Format(" ** Unknown command [%.*s]", static_cast<int>(line.size()), line.data()), TLogTag::Note);
  }
}
