// printf-style formatting into a std::string.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

std::string Format(const char* format, ...) __attribute__((format(OrvanePrintfFormat, 1, 2)));

// text as a JSON string literal: quotes and backslashes escaped, control
// bytes as \u00XX, everything else as it is.
std::string JsonString(std::string_view text);
