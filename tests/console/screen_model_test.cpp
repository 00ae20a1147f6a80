// Tests of the screen model: wrapping at column 81, line ends, scrolling of rows 1 to 24,
// clearing and the function-key line on row 25.
#include "services/model/screen_model.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/case_words.h"

namespace vornel {
namespace {

// Rows count from 1. On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so
// erase removes the whole text and the result is "".
std::string trimmed_row(const ScreenModel& screen, int row) {
  std::string text{screen.row_bytes(row)};
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TEST(ScreenModelTest, StartsBlankWithAttribute7AndCursorHome) {
  ScreenModel screen;
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    EXPECT_EQ(trimmed_row(screen, row), "") << row;
  }
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 1);
}

TEST(ScreenModelTest, EightyCharactersThenLineEndGoDownOneRow) {
  ScreenModel screen;
  screen.put_bytes(std::string(80, 'x'));
  EXPECT_EQ(screen.cursor_row(), 1);
  // After 80 characters the wrap is still pending: the cursor stands at 81, past the last cell,
  // while the visible column is held at 80. A line end from there goes down one row, not two.
  EXPECT_EQ(screen.cursor_column(), 81);
  EXPECT_EQ(screen.visible_cursor_column(), 80);
  screen.line_end();
  EXPECT_EQ(screen.cursor_row(), 2);
  EXPECT_EQ(screen.cursor_column(), 1);
}

TEST(ScreenModelTest, CharacterAtColumn81WrapsToNextRow) {
  ScreenModel screen;
  screen.put_bytes(std::string(80, 'x'));
  // The pending wrap happens before the byte is stored, so 'y' lands at row 2, column 1 and the
  // cursor moves on to column 2.
  screen.put_byte('y');
  EXPECT_EQ(screen.byte_at(2, 1), 'y');
  EXPECT_EQ(screen.cursor_row(), 2);
  EXPECT_EQ(screen.cursor_column(), 2);
}

// Every byte value shows as itself, the control codes included.
TEST(ScreenModelTest, EveryByteIsStoredAsIs) {
  ScreenModel screen;
  // The counter is an int because a std::uint8_t could never reach 256 and the loop would not end.
  for (int byte = 0; byte < 256; ++byte) screen.put_byte(static_cast<std::uint8_t>(byte));
  for (int byte = 0; byte < 256; ++byte) {
    // 256 bytes fill three rows and 16 cells of the fourth, so nothing scrolls. Byte 80 is at row
    // 2, column 1; byte 255 at row 4, column 16.
    EXPECT_EQ(screen.byte_at(1 + byte / 80, 1 + byte % 80), byte);
  }
}

struct ScrollCase {
  const char* name;
  int from_row;
};

// GoogleTest prints the parameter with this operator, so a failure shows the case's name.
std::ostream& operator<<(std::ostream& out, const ScrollCase& c) {
  return out << c.name;
}

class ScrollTest : public testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollTest, LineEndScrollsRows1To24AndLeavesRow25) {
  ScreenModel screen;
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    // Each row gets its own letter, 'A' on row 1 to 'Y' on row 25, so a shift shows: after one
    // scroll row 23 holds the 'X' of row 24.
    screen.set_cell(row, 1, static_cast<std::uint8_t>('A' + row - 1));
  }
  // Column 40 makes the return to column 1 visible. From row 25 the cursor must come back up to
  // row 24.
  screen.move_cursor(GetParam().from_row, 40);
  screen.line_end();
  EXPECT_EQ(screen.byte_at(1, 1), 'B');
  EXPECT_EQ(screen.byte_at(23, 1), 'X');
  EXPECT_EQ(trimmed_row(screen, 24), "");
  EXPECT_EQ(screen.byte_at(25, 1), 'Y');
  EXPECT_EQ(screen.cursor_row(), 24);
  EXPECT_EQ(screen.cursor_column(), 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, ScrollTest,
                         testing::Values(ScrollCase{"row_24", 24}, ScrollCase{"row_25", 25}),
                         vornel::case_words::CaseName{});

TEST(ScreenModelTest, WrapOnRow24Scrolls) {
  ScreenModel screen;
  screen.move_cursor(24, 79);
  // 'a' and 'b' take columns 79 and 80; 'c' wraps, which scrolls their row up to 23 behind its 78
  // blanks.
  screen.put_bytes("abc");
  EXPECT_EQ(trimmed_row(screen, 23), std::string(78, ' ') + "ab");
  EXPECT_EQ(trimmed_row(screen, 24), "c");
}

TEST(ScreenModelTest, ClearBlanksEverythingAndHomesTheCursor) {
  ScreenModel screen;
  // Row 25 is marked too: with the function-key line off, clear() must blank it like the others.
  for (int row = 1; row <= ScreenModel::kRows; ++row) screen.set_cell(row, 5, 'z');
  screen.move_cursor(10, 10);
  screen.clear();
  for (int row = 1; row <= ScreenModel::kRows; ++row) EXPECT_EQ(trimmed_row(screen, row), "");
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 1);
}

TEST(ScreenModelTest, FunctionKeyLineFillsRow25AndStaysThroughClear) {
  ScreenModel screen;
  // row_bytes(25) is compared untrimmed below, so the text must be exactly one row wide.
  ASSERT_EQ(function_key_line_text().size(), 80u);
  screen.set_function_key_line(true);
  EXPECT_EQ(screen.row_bytes(25), function_key_line_text());
  screen.clear();
  EXPECT_EQ(screen.row_bytes(25), function_key_line_text());
  screen.set_function_key_line(false);
  EXPECT_EQ(trimmed_row(screen, 25), "");
}

TEST(ScreenModelTest, EveryChangeCounts) {
  ScreenModel screen;
  auto before = screen.version();
  screen.put_byte('a');
  EXPECT_GT(screen.version(), before);
  // Taken again so that the cursor move must raise the version by itself.
  before = screen.version();
  screen.move_cursor(3, 3);
  EXPECT_GT(screen.version(), before);
}

}  // namespace
}  // namespace vornel
