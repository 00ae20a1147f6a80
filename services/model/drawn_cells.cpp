// Comparing the screen model with what is shown, row by row; the size notice's rule and its
// text, split into lines at blanks.
#include "services/model/drawn_cells.h"

#include <cstddef>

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

namespace {

// Splits a text into lines of at most width characters, at blanks where it can.
std::vector<std::string> wrap(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::string rest = text;
  while (rest.size() > width && width > 0) {
    std::size_t cut = rest.rfind(' ', width);
    if (cut == std::string::npos || cut == 0) cut = width;
    lines.push_back(rest.substr(0, cut));
    rest.erase(0, rest[cut] == ' ' ? cut + 1 : cut);
  }
  lines.push_back(rest);
  return lines;
}

}  // namespace

bool window_too_small(int columns, int rows) {
  return rows < ScreenModel::kRows || columns < ScreenModel::kColumns;
}

std::vector<std::string> size_notice_lines(int columns, int rows) {
  const std::string notice =
      "Please make this terminal at least 80 columns wide and 25 rows high. It is " +
      std::to_string(columns) + " columns by " + std::to_string(rows) +
      " rows now. While it waits for a key, Ctrl-C ends the program.";
  std::vector<std::string> lines =
      wrap(notice, columns > 0 ? static_cast<std::size_t>(columns) : 0);
  if (rows >= 0 && lines.size() > static_cast<std::size_t>(rows))
    lines.resize(static_cast<std::size_t>(rows));
  return lines;
}

}  // namespace vornel
