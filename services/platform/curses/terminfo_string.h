// The terminal's description (terminfo) as curses has read it: a string capability, and the
// control string that moves the cursor, for output sent after the curses session has ended.
#pragma once

#include <optional>
#include <string>

namespace vornel {

// The capability's text, or nothing when the description lacks it or it is not a string.
// Needs curses to have read the description (setupterm or newterm) first.
[[nodiscard]] std::optional<std::string> terminfo_string(const char* name);

// The bytes that move the cursor to a row and column (counted from 0), padding included;
// empty when the description has no cursor addressing.
[[nodiscard]] std::string cursor_move(int row, int column);

}  // namespace vornel
