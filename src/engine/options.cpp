/*
 * One table row per option drives both protocols. The UCI and XBoard announcement lines print each
 * row's default through its Show function on a fresh TOptionValues. Setting an option finds the
 * row by case-folded name and checks that the program offers it. It then hands the row's Set
 * function the value's first word or the whole value, as WholeValue chooses. Values that SpinValue
 * or CheckValue refuse, and unknown names, are logged as notes and change nothing.
 */
#include "engine/options.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "chess/variants.h"
#include "log/format.h"
#include "log/log.h"
#include "parser/patterns.h"

namespace {

enum class TOptionType { Check, Spin, Combo };

// One row of the table; Min and Max matter only for Spin rows, the only ones whose lines print
// them.
struct TOption {
  std::string_view Name;
  TOptionType Type;
  int Min;
  int Max;
  std::string (*Show)(const TOptionValues&);  // the value as option lines write it
  bool LevelsOnly;           // only a program with levels offers it
  bool InXBoard;             // XBoard sets it too (it has its own variant command)
  bool WholeValue;           // reads the whole value, not its first word
  // Set gets the value chosen by WholeValue and the table's spelling of the name, which refusal
  // notes print.
  void (*Set)(TSession&, std::string_view value, std::string_view name);
};

// A decimal number (a minus sign allowed) within min..max; nothing otherwise.
std::optional<int> SpinValue(std::string_view text, int min, int max) {
  // Only a leading minus is allowed; a plus sign, blanks or any other character give nothing.
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  // At most ten digits keeps the sum well within long long before the range test; an empty text or
  // a lone minus is refused.
  if (text.empty() || text.size() > 10) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // Example: "-05" becomes 5, then -5, and is kept only when min is -5 or lower.
  if (negative) value = -value;
  if (value < min || value > max) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<bool> CheckValue(std::string_view text) {
  // Matches true and false in any case, such as TRUE; anything else, even 1, gives nothing
  // (XBoard's 1 and 0 are translated before this).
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
  // Only a parsed value is written, so a refused value leaves the option as it was.
  if (value) {
    option = *value;
  } else {
    LogRefused(name, text);
  }
}

// One of the check options: "true" in any case selects variant; any other
// value returns to chess when variant is the current one.
void SetVariantFlag(TSession& s, std::string_view variant, std::string_view value) {
  // Example: UCI_Gothic false while Variant is capablanca changes nothing; while it is gothic,
  // chess returns.
  if (Lower(value) == "true") {
    s.Options.Variant = variant;
  } else if (s.Options.Variant == variant) {
    s.Options.Variant = "chess";
  }
}

// MaxSeed is 2147483647, the largest 32-bit int, so the cast keeps it and SpinValue can test
// against it.
constexpr int SeedMax = static_cast<int>(MaxSeed);

void SetSeed(TSession& s, std::string_view value, std::string_view name) {
  const std::optional<int> seed = SpinValue(value, 0, SeedMax);
  // A refused seed leaves both the option and the generator untouched.
  if (!seed) return LogRefused(name, value);
  // Back to 0 from a fixed seed: the games become the process's own again.
  if (*seed == 0 && s.Options.Seed != 0) s.Generator.Seed(StartUpSeed());
  s.Options.Seed = static_cast<std::uint32_t>(*seed);
  // Example: Seed 42 reseeds with 42 at once, and setting 42 again reseeds again; 0 while already
  // 0 does nothing.
  if (s.Options.Seed > 0) s.Generator.Seed(s.Options.Seed);
}

std::string Flag(bool on) { return on ? "true" : "false"; }

// In the order of the "uci" answer.
const std::array<TOption, 10> Options{{
    {"UCI_Chess960", TOptionType::Check, 0, 0, [](const TOptionValues& o) { return Flag(o.Chess960); }, false, false, false,
     // A flag beside the variant, not a variant: GUIs send it before or after UCI_Variant.
     [](TSession& s, std::string_view v, std::string_view) { s.Options.Chess960 = Lower(v) == "true"; }},
    {"UCI_Capablanca", TOptionType::Check, 0, 0, [](const TOptionValues& o) { return Flag(o.Variant == "capablanca"); }, false, false, false,
     [](TSession& s, std::string_view v, std::string_view) { SetVariantFlag(s, "capablanca", v); }},
    {"UCI_Caparandom", TOptionType::Check, 0, 0, [](const TOptionValues& o) { return Flag(o.Variant == "caparandom"); }, false, false, false,
     [](TSession& s, std::string_view v, std::string_view) { SetVariantFlag(s, "caparandom", v); }},
    {"UCI_Gothic", TOptionType::Check, 0, 0, [](const TOptionValues& o) { return Flag(o.Variant == "gothic"); }, false, false, false,
     [](TSession& s, std::string_view v, std::string_view) { SetVariantFlag(s, "gothic", v); }},
    // The value is kept as it came: an unknown name plays chess's rules.
    {"UCI_Variant", TOptionType::Combo, 0, 0, [](const TOptionValues& o) { return o.Variant; }, false, false, false,
     [](TSession& s, std::string_view v, std::string_view) { s.Options.Variant = v; }},
    {"Seed", TOptionType::Spin, 0, SeedMax, [](const TOptionValues& o) { return std::to_string(o.Seed); }, false, true, true, &SetSeed},
    {"Skill Level", TOptionType::Spin, MinSkillLevel, MaxSkillLevel, [](const TOptionValues& o) { return std::to_string(o.SkillLevel); }, true, true, true,
     [](TSession& s, std::string_view v, std::string_view n) {
       // The same constants bound the advertised spin range, so what the option line shows is what
       // is accepted.
       Assign(s.Options.SkillLevel, SpinValue(v, MinSkillLevel, MaxSkillLevel), n, v);
     }},
    {"UCI_LimitStrength", TOptionType::Check, 0, 0, [](const TOptionValues& o) { return Flag(o.LimitStrength); }, true, true, true,
     [](TSession& s, std::string_view v, std::string_view n) { Assign(s.Options.LimitStrength, CheckValue(v), n, v); }},
    {"UCI_Elo", TOptionType::Spin, MinUciElo, MaxUciElo, [](const TOptionValues& o) { return std::to_string(o.Elo); }, true, true, true,
     [](TSession& s, std::string_view v, std::string_view n) {
       Assign(s.Options.Elo, SpinValue(v, MinUciElo, MaxUciElo), n, v);
     }},
    {"Info", TOptionType::Check, 0, 0, [](const TOptionValues& o) { return Flag(o.Info); }, false, false, true,
     [](TSession& s, std::string_view v, std::string_view n) { Assign(s.Options.Info, CheckValue(v), n, v); }},
}};


// A levels-only row is left out of the announcements, and SetOption cannot set it in a program
// without levels.
bool Offered(const TOption& option, const TSession& session) { return !option.LevelsOnly || session.Program.HasLevels; }

// The variants' names in alphabetical order, as the combo lists them.
std::vector<std::string_view> VariantNames() {
  std::vector<std::string_view> names;
  for (const TVariant& variant : Variants) names.push_back(variant.Name);
  std::sort(names.begin(), names.end());
  return names;
}

// The value a fresh session starts with.
std::string Default(const TOption& option) { return option.Show(TOptionValues{}); }

std::string UciLine(const TOption& option) {
  const std::string value = Default(option);
  switch (option.Type) {
    case TOptionType::Check:
      return Format("option name %s type check default %s", option.Name.data(), value.c_str());
    case TOptionType::Spin:
      return Format("option name %s type spin default %s min %d max %d", option.Name.data(), value.c_str(),
                    option.Min, option.Max);
    case TOptionType::Combo:
      break;
  }
  // Only UCI_Variant is a Combo row; its default is the fresh Variant, chess, followed by one var
  // entry per variant name.
  std::string line = Format("option name %s type combo default %s", option.Name.data(), value.c_str());
  for (const std::string_view name : VariantNames()) line.append(" var ").append(name);
  return line;
}

std::string XBoardFeature(const TOption& option) {
  // Only Check and Spin rows reach here, since UCI_Variant is not marked InXBoard; a check default
  // becomes 1 or 0, as in -check 0 for false.
  const std::string value = Default(option);
  if (option.Type == TOptionType::Check)
    return Format("feature option=\"%s -check %d\"", option.Name.data(), value == "true" ? 1 : 0);
  return Format("feature option=\"%s -spin %s %d %d\"", option.Name.data(), value.c_str(), option.Min, option.Max);
}

}  // namespace

std::vector<std::string> UciOptionLines(const TSession& session) {
  std::vector<std::string> lines;
  for (const TOption& option : Options)
    if (Offered(option, session)) lines.push_back(UciLine(option));
  return lines;
}

// Seed, Skill Level, UCI_LimitStrength and UCI_Elo are marked InXBoard; without levels only Seed
// remains.
std::vector<std::string> XBoardOptionFeatures(const TSession& session) {
  std::vector<std::string> lines;
  for (const TOption& option : Options)
    if (option.InXBoard && Offered(option, session)) lines.push_back(XBoardFeature(option));
  return lines;
}

void SetOption(TSession& session, std::string_view name, std::string_view word, std::string_view whole) {
  // Option names are not case-sensitive.
  const std::string wanted = Lower(name);
  for (const TOption& option : Options) {
    // Both sides are lowered, so "skill level" matches Skill Level; a row the program does not
    // offer counts as no match.
    if (Lower(option.Name) != wanted || !Offered(option, session)) continue;
    // The table's names are distinct, so at most one row applies and the first match ends the
    // search.
    option.Set(session, option.WholeValue ? whole : word, option.Name);
    return;
  }
  // Unknown names and rows the program lacks both end here.
  LogAppend(Format(" ** No option %.*s: ignored", static_cast<int>(name.size()), name.data()), TLogTag::Note);
}

void SetOptionFromXBoard(TSession& session, std::string_view name, std::string_view value) {
  const std::string wanted = Lower(name);
  for (const TOption& option : Options) {
    if (Lower(option.Name) != wanted || option.Type != TOptionType::Check) continue;
    // Values other than 1 and 0 pass through unchanged for the row's Set to judge, so "true" still
    // works.
    const std::string_view check = value == "1" ? "true" : value == "0" ? "false" : value;
    // The name goes on as received; SetOption looks it up again and applies the Offered test.
    return SetOption(session, name, check, check);
  }
  // Spin values and unknown names go through as they are, the one value serving as both word and
  // whole.
  SetOption(session, name, value, value);
}

void ReseedForNewGame(TSession& session) {
  // With Seed 0 the generator goes on from its current state, so the games of one process draw
  // differently.
  if (session.Options.Seed == 0) return;
  session.Generator.Seed(session.Options.Seed);
  LogAppend(Format(" ** New game: the generator is reseeded with %u", session.Options.Seed), TLogTag::Note);
}

void HandleDebug(TSession& session, std::string_view line) {
  // The line must match exactly: "debug ON" or "debug on" with a trailing blank is logged as
  // unknown.
  if (line == "debug on") {
    session.Debug = true;
  } else if (line == "debug off") {
    session.Debug = false;
  } else {
    LogAppend(Format(" ** Unknown command [%.*s]", static_cast<int>(line.size()), line.data()), TLogTag::Note);
  }
}
