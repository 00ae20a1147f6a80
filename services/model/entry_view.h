// Where read line's entry stands on the screen model: from the end of the prompt on, running
// on over the next rows past column 80. Draws the entry into the model and places the cursor.
#pragma once

#include <cstddef>

#include "services/model/screen_model.h"
#include "services/text.h"

namespace vornel {

class EntryView {
 public:
  // The entry starts at the model's cursor.
  explicit EntryView(ScreenModel& screen);

  // Scrolls rows 1 to 24 up until the cell after the first `length` bytes is on row 24 or
  // above, so that an entry of that length and the cursor at its end can be seen.
  void make_room(std::size_t length);
  // Draws the entry from position `from` to its end, and blanks the cells after it up to
  // `old_length`, where a longer entry stood before.
  void draw(const Text& entry, std::size_t from, std::size_t old_length);
  // Moves the model's cursor to the cell of an entry position.
  void place_cursor(std::size_t position);
  // The screen row of an entry position.
  [[nodiscard]] int row_of(std::size_t position) const;

 private:
  struct Cell {
    int row;
    int column;
  };
  Cell cell_of(std::size_t position) const;
  static bool on_screen(const Cell& cell) {
    return cell.row >= 1 && cell.row <= ScreenModel::kRows;
  }

  ScreenModel& screen_;
  int start_row_;
  std::size_t start_offset_;  // columns before the entry's first byte on its first row (0 to 80)
};

}  // namespace vornel
