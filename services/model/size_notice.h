// The notice that stands instead of the screen while the terminal or console window is smaller
// than 80x25: the rule for when it stands and its text, wrapped to the window's width. Pure.
#pragma once

#include <string>
#include <vector>

namespace vornel {

// True when a window of this many columns and rows cannot show the whole screen.
[[nodiscard]] bool window_too_small(int columns, int rows);

// The notice's lines for a window of this size, each at most `columns` characters, split at
// blanks where it can; no more lines than the window has rows.
[[nodiscard]] std::vector<std::string> size_notice_lines(int columns, int rows);

}  // namespace vornel
