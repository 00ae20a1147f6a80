// The console on standard output cannot be used: a terminal of an unknown type or one that
// cannot move the cursor, or a console window that refuses to be drawn. The message says what
// to do; the program prints it and ends.
#pragma once

#include <stdexcept>
#include <string>

namespace vornel {

struct TerminalUnusable : std::runtime_error {
  explicit TerminalUnusable(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vornel
