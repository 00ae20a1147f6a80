// The terminal on standard output cannot show the console: its type is unknown or it cannot
// move the cursor. The message says what to do; the program prints it and ends.
#pragma once

#include <stdexcept>
#include <string>

namespace vornel {

struct TerminalUnusable : std::runtime_error {
  explicit TerminalUnusable(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vornel
