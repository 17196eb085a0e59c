/*
 * Looks names up in the Variants table and derives from them the start FEN, the variant a game is
 * played as and the game whose levels apply; all three go through FindVariant, so "chess960"
 * counts as fischerandom in each.
 */
#include "chess/variants.h"

const TVariant* FindVariant(std::string_view name) {
  if (name == "chess960") name = "fischerandom";
  for (const TVariant& variant : Variants)
    if (variant.Name == name) return &variant;
  return nullptr;
}

const TVariant* FindXBoardVariant(std::string_view name) {
  for (const TVariant& variant : Variants)
    if (variant.XBoardName == name) return &variant;
  return nullptr;
}

std::string_view StartFEN(std::string_view variant) {
  const TVariant* known = FindVariant(variant);
  return known != nullptr ? known->StartFEN : OrthodoxStartFEN;
}

std::string_view PlayedVariant(std::string_view variant, bool chess960) {
  const TVariant* known = FindVariant(variant);
  // With the flag on, "gothic" gives "caparandom"; an unknown name comes back unchanged, flag or
  // not.
  if (!chess960 || known == nullptr) return variant;
  return known->Chess960Notation;
}

std::string_view LevelVariant(std::string_view variant, bool chess960) {
  const TVariant* known = FindVariant(variant);
  if (known == nullptr) return "chess";
  return chess960 ? known->Chess960Game : known->Name;
}
