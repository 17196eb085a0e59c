/*
 * Turns the exception being handled into a log text: a rethrow recovers the message of a
 * std::exception, and the runtime's current exception type supplies the name, demangled when it
 * can be.
 */
#include "engine/errors.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "log/format.h"

namespace {

std::string TypeName(const std::type_info* type) {
  if (type == nullptr) return "unknown error";
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                   &std::free);
  // A failed demangle, by status or null result, falls back to the raw type name.
  return status == 0 && name ? std::string(name.get()) : std::string(type->name());
}

}  // namespace

std::string CaughtErrorText() {
  std::string message;
  try {
    throw;
  } catch (const std::exception& error) {
    message = error.what();
  } catch (...) {
  }
  return Format(" ** %s: %s", TypeName(abi::__cxa_current_exception_type()).c_str(), message.c_str());
}
