#include "chess/variants.h"

const TVariant* FindVariant(std::string_view name) {
  if (name == "chess960") name = "fischerandom";
  for (const TVariant& variant : Variants)
    if (variant.Name == name) return &variant;
  return nullptr;
}

std::string_view StartFEN(std::string_view variant) {
  const TVariant* known = FindVariant(variant);
  return known != nullptr ? known->StartFEN : OrthodoxStartFEN;
}

std::string_view PlayedVariant(std::string_view variant, bool chess960) {
  if (!chess960) return variant;
  if (variant == "chess") return "fischerandom";
  if (variant == "capablanca" || variant == "gothic") return "caparandom";
  return variant;
}
