// Log texts for caught errors.
#pragma once

#include <string>

// " ** <type name>: <message>" for the exception being handled. Call only
// inside a catch block.
std::string CaughtErrorText();
