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
