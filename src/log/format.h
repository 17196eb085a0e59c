// printf-style formatting into a std::string.
#pragma once

#include <string>

#include "platform/platform.h"

std::string Format(const char* format, ...) __attribute__((format(OrvanePrintfFormat, 1, 2)));
