// What a console window shows of the screen model, for drawing only what changed: the byte
// last drawn in each cell, the runs of cells of each row that differ from the model, the
// glyph each byte is drawn as, and the rows a finished run leaves readable; and the notice that
// stands instead of the screen while the window is smaller than 80x25: the rule for when it
// stands and its text, wrapped to the window's width. Pure.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "services/model/screen_model.h"

namespace vornel {

// One run of changed cells on one row; rows and columns count from 0 here, as the console's
// coordinates do.
struct CellSpan {
  int row = 0;
  int first = 0;  // the first changed column
  int last = 0;   // the last changed column, included
  friend bool operator==(const CellSpan&, const CellSpan&) = default;
};

class DrawnCells {
 public:
  DrawnCells() { forget(); }
  // Nothing is known to be shown any more (a new window, a notice drawn over the screen).
  void forget();
  // The cells of the model that differ from what is shown, one span a row from its first to
  // its last changed cell, and from now on counts them as shown.
  [[nodiscard]] std::vector<CellSpan> take_changes(const ScreenModel& screen);

 private:
  // The byte shown in each cell; -1 where it is not known.
  std::array<std::array<std::int16_t, ScreenModel::kColumns>, ScreenModel::kRows> shown_{};
};

// The UTF-16 code unit that shows a code page 437 byte's glyph (byte 0 shows as a blank).
[[nodiscard]] char16_t glyph_unit(std::uint8_t byte);

// The number of rows from the top down to the last row that is not blank (0 for a blank
// screen): the rows that stay readable when the run ends, with the cursor on the line after.
[[nodiscard]] int rows_in_use(const ScreenModel& screen);

// The notice asking for a larger window.

// True when a window of this many columns and rows cannot show the whole screen.
[[nodiscard]] bool window_too_small(int columns, int rows);

// The notice's lines for a window of this size, each at most `columns` characters, split at
// blanks where it can; no more lines than the window has rows.
[[nodiscard]] std::vector<std::string> size_notice_lines(int columns, int rows);

}  // namespace vornel
