// Read line's entry on the screen model.
#include "services/model/entry_view.h"

#include <algorithm>

namespace vornel {

EntryView::EntryView(ScreenModel& screen)
    : screen_(screen),
      start_row_(screen.cursor_row()),
      start_offset_(static_cast<std::size_t>(screen.cursor_column() - 1)) {}

EntryView::Cell EntryView::cell_of(std::size_t position) const {
  std::size_t offset = start_offset_ + position;
  constexpr auto kColumns = static_cast<std::size_t>(ScreenModel::kColumns);
  return {start_row_ + static_cast<int>(offset / kColumns),
          static_cast<int>(offset % kColumns) + 1};
}

// An entry that starts on row 25 lies outside the scrolling area; it cannot make room and
// what would pass the end of the screen is not shown.
void EntryView::make_room(std::size_t length) {
  while (start_row_ <= ScreenModel::kScrollRows && cell_of(length).row > ScreenModel::kScrollRows) {
    screen_.move_cursor(ScreenModel::kScrollRows, 1);
    screen_.line_end();
    --start_row_;
  }
}

void EntryView::draw(const Text& entry, std::size_t from, std::size_t old_length) {
  std::size_t end = std::max(entry.size(), old_length);
  for (std::size_t i = from; i < end; ++i) {
    Cell cell = cell_of(i);
    if (!on_screen(cell)) continue;
    screen_.set_cell(cell.row, cell.column,
                     i < entry.size() ? static_cast<std::uint8_t>(entry[i]) : ' ');
  }
}

void EntryView::place_cursor(std::size_t position) {
  Cell cell = cell_of(position);
  if (!on_screen(cell)) cell = {ScreenModel::kRows, ScreenModel::kColumns};
  screen_.move_cursor(cell.row, cell.column);
}

int EntryView::row_of(std::size_t position) const {
  return std::min(cell_of(position).row, ScreenModel::kRows);
}

}  // namespace vornel
