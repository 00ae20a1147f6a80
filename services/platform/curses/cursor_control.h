// The control string of the current terminal description that moves the cursor, for output
// sent after the curses session has ended.
#pragma once

#include <string>

namespace vornel {

// The bytes that move the cursor to a row and column (counted from 0), padding included;
// empty when the description has no cursor addressing.
[[nodiscard]] std::string cursor_move(int row, int column);

}  // namespace vornel
