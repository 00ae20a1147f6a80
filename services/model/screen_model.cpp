// The screen model: cells, cursor, wrapping, line ends, scrolling and the function-key line.
#include "services/model/screen_model.h"

#include <algorithm>

namespace vornel {
namespace {

constexpr std::uint8_t kBlank = ' ';

// The program defines no function-key texts, so the line shows only the ten key numbers, each
// at the start of an eight-column slot.
constexpr std::string_view kFunctionKeyLine =
    "1       2       3       4       5       6       7       8       9       10      ";
static_assert(kFunctionKeyLine.size() == ScreenModel::kColumns);

}  // namespace

std::string_view function_key_line_text() {
  return kFunctionKeyLine;
}

ScreenModel::ScreenModel() {
  for (auto& row : cells_) row.fill(kBlank);
}

std::uint8_t ScreenModel::byte_at(int row, int column) const {
  return cells_[row - 1][column - 1];
}

std::string_view ScreenModel::row_bytes(int row) const {
  const auto& cells = cells_[row - 1];
  return {reinterpret_cast<const char*>(cells.data()), cells.size()};
}

void ScreenModel::clear() {
  for (int row = 0; row < kScrollRows; ++row) cells_[row].fill(kBlank);
  draw_row_25();
  move_cursor(1, 1);
}

void ScreenModel::move_cursor(int row, int column) {
  row_ = row;
  column_ = column;
  ++version_;
}

void ScreenModel::put_byte(std::uint8_t byte) {
  if (column_ > kColumns) line_end();
  cells_[row_ - 1][column_ - 1] = byte;
  ++column_;
  ++version_;
}

void ScreenModel::put_bytes(std::string_view bytes) {
  while (!bytes.empty()) {
    if (column_ > kColumns) line_end();
    // The part that fits on the rest of the row goes in as one block.
    auto room = static_cast<std::size_t>(kColumns + 1 - column_);
    auto part = bytes.substr(0, std::min(room, bytes.size()));
    std::copy(part.begin(), part.end(), cells_[row_ - 1].begin() + (column_ - 1));
    column_ += static_cast<int>(part.size());
    bytes.remove_prefix(part.size());
    ++version_;
  }
}

void ScreenModel::line_end() {
  if (row_ >= kScrollRows) {
    scroll_up();
    row_ = kScrollRows;
  } else {
    ++row_;
  }
  column_ = 1;
  ++version_;
}

void ScreenModel::set_cell(int row, int column, std::uint8_t byte) {
  cells_[row - 1][column - 1] = byte;
  ++version_;
}

void ScreenModel::set_function_key_line(bool shown) {
  function_key_line_ = shown;
  draw_row_25();
}

void ScreenModel::scroll_up() {
  std::move(cells_.begin() + 1, cells_.begin() + kScrollRows, cells_.begin());
  cells_[kScrollRows - 1].fill(kBlank);
}

void ScreenModel::draw_row_25() {
  auto& row = cells_[kRows - 1];
  if (function_key_line_) {
    std::copy(kFunctionKeyLine.begin(), kFunctionKeyLine.end(), row.begin());
  } else {
    row.fill(kBlank);
  }
  ++version_;
}

}  // namespace vornel
