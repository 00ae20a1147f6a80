// A string capability of the terminal's description (terminfo), as curses has read it.
#pragma once

#include <optional>
#include <string>

namespace vornel {

// The capability's text, or nothing when the description lacks it or it is not a string.
// Needs curses to have read the description (setupterm or newterm) first.
[[nodiscard]] std::optional<std::string> terminfo_string(const char* name);

}  // namespace vornel
