// The screen model: 25 rows by 80 columns of cells, each a code page 437 byte and attribute 7,
// with the cursor, the pending-wrap column 81, line ends, scrolling of rows 1 to 24 and the
// function-key line on row 25. Pure: it draws nothing; a terminal backend shows it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vornel {

class ScreenModel {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr int kScrollRows = 24;         // rows 1 to 24 scroll; row 25 lies outside
  static constexpr std::uint8_t kAttribute = 7;  // light grey on black, in every cell

  ScreenModel();

  // Rows and columns count from 1. The byte shown in a cell.
  std::uint8_t byte_at(int row, int column) const;
  // The text of a whole row, 80 bytes.
  std::string_view row_bytes(int row) const;

  int cursor_row() const { return row_; }
  // 1 to 81; 81 is the pending-wrap position after a character in column 80.
  int cursor_column() const { return column_; }
  // The column where the visible cursor stands: the cursor column, but 80 while wrap pends.
  int visible_cursor_column() const { return column_ > kColumns ? kColumns : column_; }

  // Blanks rows 1 to 25 (row 25 gets the function-key line when it is shown); cursor to 1,1.
  void clear();
  // Moves the cursor without checking; the console checks the range first.
  void move_cursor(int row, int column);
  // Writes one byte at the cursor as its glyph, wrapping first when the cursor is at column 81.
  void put_byte(std::uint8_t byte);
  // Writes bytes one after the other as put_byte does.
  void put_bytes(std::string_view bytes);
  // Cursor to column 1 of the next row; on row 24 or 25, rows 1 to 24 scroll up instead.
  void line_end();
  // Writes a byte into a cell without moving the cursor (read line redraws its entry so).
  void set_cell(int row, int column, std::uint8_t byte);

  bool function_key_line_shown() const { return function_key_line_; }
  // Shows or hides the function-key line on row 25.
  void set_function_key_line(bool shown);

  // Counts every change of a cell or of the cursor, so that a backend can tell what is new.
  std::uint64_t version() const { return version_; }

 private:
  void scroll_up();
  void draw_row_25();

  std::array<std::array<std::uint8_t, kColumns>, kRows> cells_{};
  int row_ = 1;
  int column_ = 1;
  bool function_key_line_ = false;
  std::uint64_t version_ = 0;
};

// The text of the function-key line shown on row 25, 80 bytes.
std::string_view function_key_line_text();

}  // namespace vornel
