// Comparing the screen model with what is shown, row by row.
#include "services/model/drawn_cells.h"

#include "services/charset/cp437.h"

namespace vornel {
namespace {

bool shows_blank(std::uint8_t byte) {
  return byte == 0 || byte == ' ';
}

}  // namespace

void DrawnCells::forget() {
  for (auto& row : shown_) row.fill(-1);
}

std::vector<CellSpan> DrawnCells::take_changes(const ScreenModel& screen) {
  std::vector<CellSpan> spans;
  for (int row = 0; row < ScreenModel::kRows; ++row) {
    int first = -1;
    int last = -1;
    for (int column = 0; column < ScreenModel::kColumns; ++column) {
      const std::uint8_t byte = screen.byte_at(row + 1, column + 1);
      if (shown_[row][column] == byte) continue;
      shown_[row][column] = byte;
      if (first < 0) first = column;
      last = column;
    }
    if (first >= 0) spans.push_back(CellSpan{.row = row, .first = first, .last = last});
  }
  return spans;
}

char16_t glyph_unit(std::uint8_t byte) {
  // Every glyph of code page 437 lies in the basic plane: one code unit each.
  return byte == 0 ? u' ' : static_cast<char16_t>(cp437_to_unicode(byte));
}

int rows_in_use(const ScreenModel& screen) {
  for (int row = ScreenModel::kRows; row >= 1; --row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      if (!shows_blank(screen.byte_at(row, column))) return row;
    }
  }
  return 0;
}

}  // namespace vornel
