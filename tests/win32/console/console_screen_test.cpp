// The screen drawn into a console screen buffer and read back: code page 437 glyphs in light
// grey on black at the window's top-left, only changed cells drawn again, the cursor placed,
// hidden, an underline or a block; a beep that leaves the screen as it is; the size notice while
// the window is too small; and what finish() leaves: the last screen, the cursor on the line after
// its last row, the cursor's own shape and output mode given back; a handle that is no console
// refused.
#include "services/platform/win32/console_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "services/platform/terminal_unusable.h"
#include "tests/win32/console/screen_buffer.h"

namespace vornel {
namespace {

using testing::ScreenBuffer;

class ConsoleScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!buffer_.usable()) GTEST_SKIP() << ScreenBuffer::missing();
    const CONSOLE_CURSOR_INFO own{10, TRUE};  // the console's own cursor, to be given back
    SetConsoleCursorInfo(buffer_.handle(), &own);
  }
  [[nodiscard]] int top() const { return buffer_.window().Top; }
  [[nodiscard]] int left() const { return buffer_.window().Left; }

  ScreenBuffer buffer_;
  ScreenModel model_;
};

TEST_F(ConsoleScreenTest, DrawsCodePageGlyphsInGreyOnBlackAtTheWindowsTopLeft) {
  ConsoleScreen screen(buffer_.handle());
  model_.move_cursor(2, 1);
  model_.put_bytes(
      std::string_view("\x01"
                       "A\xb0\x82\x00\xdb",
                       6));
  model_.set_cell(25, 80, '!');
  screen.flush(model_, CursorShape::kHidden);
  WORD attribute = 0;
  EXPECT_EQ(buffer_.text(top() + 1, left(), 7, &attribute), L"\u263aA\u2591\u00e9 \u2588 ");
  EXPECT_EQ(attribute, 7);
  EXPECT_EQ(buffer_.text(top() + 24, left() + 79, 1), L"!");
  EXPECT_EQ(buffer_.text(top(), left(), 80), std::wstring(80, L' '));
}

TEST_F(ConsoleScreenTest, DrawsOnlyTheCellsThatChanged) {
  ConsoleScreen screen(buffer_.handle());
  screen.flush(model_, CursorShape::kHidden);
  buffer_.poke(left() + 40, top() + 3, L'#');  // not the program's: left alone unless redrawn
  model_.set_cell(4, 1, 'x');
  screen.flush(model_, CursorShape::kHidden);
  EXPECT_EQ(buffer_.text(top() + 3, left(), 1), L"x");
  EXPECT_EQ(buffer_.text(top() + 3, left() + 40, 1), L"#");
}

TEST_F(ConsoleScreenTest, TheCursorStandsOnTheModelsCursorHiddenUnderlinedOrABlock) {
  ConsoleScreen screen(buffer_.handle());
  struct Case {
    CursorShape shape;
    bool visible;
    DWORD size;
  };
  model_.move_cursor(5, 81);  // pending wrap: the visible cursor stays on column 80
  for (const Case& c :
       {Case{CursorShape::kUnderline, true, 25}, Case{CursorShape::kBlock, true, 50},
        Case{CursorShape::kHidden, false, 50}}) {
    screen.flush(model_, c.shape);
    EXPECT_EQ(buffer_.cursor().X, left() + 79);
    EXPECT_EQ(buffer_.cursor().Y, top() + 4);
    EXPECT_EQ(buffer_.cursor_info().bVisible != 0, c.visible) << static_cast<int>(c.shape);
    if (c.visible) {
      EXPECT_EQ(buffer_.cursor_info().dwSize, c.size);
    }
  }
}

TEST_F(ConsoleScreenTest, ABeepNeitherShowsAGlyphNorMovesTheCursor) {
  ConsoleScreen screen(buffer_.handle());
  model_.move_cursor(7, 30);
  screen.flush(model_, CursorShape::kHidden);
  screen.beep();
  EXPECT_EQ(buffer_.text(top() + 6, left() + 28, 4), L"    ");
  EXPECT_EQ(buffer_.cursor().X, left() + 29);
  EXPECT_EQ(buffer_.cursor().Y, top() + 6);
}

TEST_F(ConsoleScreenTest, FinishLeavesTheLastScreenAndTheCursorAfterItsLastRow) {
  {
    ConsoleScreen screen(buffer_.handle());
    screen.flush(model_, CursorShape::kBlock);
    ScreenModel last;
    last.move_cursor(3, 1);
    last.put_bytes("the last row");
    screen.finish(last);
    screen.finish(ScreenModel{});  // later calls do nothing
  }
  EXPECT_EQ(buffer_.text(top() + 2, left(), 12), L"the last row");
  EXPECT_EQ(buffer_.cursor().X, 0);
  EXPECT_EQ(buffer_.cursor().Y, top() + 3);
  EXPECT_EQ(buffer_.cursor_info().bVisible, TRUE);
  EXPECT_EQ(buffer_.cursor_info().dwSize, 10u);
}

TEST(ConsoleWindowTest, AFullLastScreenInA25RowConsoleScrollsOneLineForTheShell) {
  const ScreenBuffer console(ScreenBuffer::Kind::kActive);
  if (!console.usable()) GTEST_SKIP() << ScreenBuffer::missing();
  const SMALL_RECT window = console.window();
  if (window.Top != 0 || window.Bottom != 24 || console.size().Y != 25)
    GTEST_SKIP() << "the console is not 25 rows high with no rows below its window";
  ScreenModel last;
  last.set_cell(1, 1, 'a');
  last.set_cell(25, 1, 'z');
  {
    ConsoleScreen screen(console.handle());
    screen.finish(last);
  }
  EXPECT_EQ(console.text(23, 0, 1), L"z");
  EXPECT_EQ(console.text(24, 0, 1), L" ");
  EXPECT_EQ(console.cursor().Y, 24);
  EXPECT_EQ(console.cursor().X, 0);
}

// Shrinks the window of the test's buffer; false when the console does not let it.
bool shrink_window(const ScreenBuffer& buffer, SHORT columns, SHORT rows) {
  SMALL_RECT window{0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
  return SetConsoleWindowInfo(buffer.handle(), TRUE, &window) != 0 &&
         buffer.window().Right == columns - 1 && buffer.window().Bottom == rows - 1;
}

TEST_F(ConsoleScreenTest, ASmallWindowGetsTheNoticeUntilItIsLargeEnough) {
  ConsoleScreen screen(buffer_.handle());
  model_.set_cell(1, 1, 'M');
  screen.flush(model_, CursorShape::kUnderline);
  const SMALL_RECT full = buffer_.window();
  if (!shrink_window(buffer_, 60, 20)) GTEST_SKIP() << "this console does not shrink its window";
  screen.check_resize();
  EXPECT_TRUE(screen.size_notice_shown());
  EXPECT_EQ(buffer_.text(0, 0, 57), L"Please make this terminal at least 80 columns wide and 25");
  EXPECT_EQ(buffer_.text(1, 0, 20), L"rows high. It is 60 ");
  EXPECT_FALSE(buffer_.cursor_info().bVisible);
  SetConsoleWindowInfo(buffer_.handle(), TRUE, &full);
  screen.flush(model_, CursorShape::kUnderline);
  EXPECT_FALSE(screen.size_notice_shown());
  EXPECT_EQ(buffer_.text(top(), left(), 6), L"M     ");
  EXPECT_TRUE(buffer_.cursor_info().bVisible);
}

// Processed output (for the beep) is set only where the console lacks it, and then taken off
// again at the end: either way the console ends in the mode it had.
TEST_F(ConsoleScreenTest, TheOutputModeEndsAsTheConsoleHadIt) {
  for (const DWORD own : {DWORD{ENABLE_WRAP_AT_EOL_OUTPUT},
                          DWORD{ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT}}) {
    ASSERT_TRUE(SetConsoleMode(buffer_.handle(), own));
    {
      ConsoleScreen screen(buffer_.handle());
      DWORD during = 0;
      ASSERT_TRUE(GetConsoleMode(buffer_.handle(), &during));
      EXPECT_NE(during & ENABLE_PROCESSED_OUTPUT, 0u) << own;
      screen.finish(model_);
    }
    DWORD after = 0;
    ASSERT_TRUE(GetConsoleMode(buffer_.handle(), &after));
    EXPECT_EQ(after, own);
  }
}

// A handle that is not a console's screen (here a pipe) is refused before anything is set,
// with the system's error number in the words.
TEST(ConsoleScreenRefusalTest, AHandleThatIsNotAConsoleIsRefusedWithTheErrorNumber) {
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
  try {
    ConsoleScreen screen(write_end);
    ADD_FAILURE() << "a pipe was taken for a console";
  } catch (const TerminalUnusable& refused) {
    EXPECT_NE(std::string(refused.what()).find("Windows error "), std::string::npos)
        << refused.what();
  }
  CloseHandle(read_end);
  CloseHandle(write_end);
}

}  // namespace
}  // namespace vornel
