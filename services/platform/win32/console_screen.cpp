// Drawing the screen model into a Windows console screen buffer.
#include "services/platform/win32/console_screen.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "services/model/drawn_cells.h"
#include "services/platform/terminal_unusable.h"

namespace vornel {
namespace {

constexpr WORD kGreyOnBlack = ScreenModel::kAttribute;
// Cursor sizes in percent of the cell: an underline, and a block over the lower part.
constexpr unsigned kUnderlineSize = 25, kBlockSize = 50;

SHORT coordinate(int value) {
  return static_cast<SHORT>(value);
}

// The UTF-16 text of a row of the screen, its trailing blanks left out.
std::wstring row_text(const ScreenModel& screen, int row) {
  int end = ScreenModel::kColumns;
  while (end > 0 && glyph_unit(screen.byte_at(row, end)) == u' ') --end;
  std::wstring text;
  for (int column = 1; column <= end; ++column)
    text.push_back(static_cast<wchar_t>(glyph_unit(screen.byte_at(row, column))));
  return text;
}

void report_refusal(const char* what, DWORD error) {
  std::fprintf(stderr, "vornel10: %s (Windows error %lu)\r\n", what, error);
  std::fflush(stderr);
}

}  // namespace

ConsoleScreen::ConsoleScreen(void* output) : output_(output) {
  DWORD mode = 0;
  CONSOLE_CURSOR_INFO cursor{};
  if (!read_window(window_) || GetConsoleMode(output_, &mode) == 0 ||
      GetConsoleCursorInfo(output_, &cursor) == 0) {
    throw TerminalUnusable("This console cannot be drawn on (Windows error " +
                           std::to_string(GetLastError()) +
                           "). Run the program in a console window, or redirect its output.");
  }
  saved_mode_ = mode;
  saved_cursor_size_ = cursor.dwSize;
  saved_cursor_visible_ = cursor.bVisible != 0;
  // Processed output, so that a beep (BEL) sounds rather than showing a glyph; the screen
  // itself is drawn cell by cell, which no output mode changes. A console that refuses keeps
  // its own mode, and then the beeps write nothing.
  if ((mode & ENABLE_PROCESSED_OUTPUT) != 0) {
    beeps_ = true;
  } else if (SetConsoleMode(output_, mode | ENABLE_PROCESSED_OUTPUT) != 0) {
    beeps_ = true;
    mode_changed_ = true;
  }
  window_ = Window{};  // draw() takes the window afresh and clears it
  draw();
}

ConsoleScreen::~ConsoleScreen() {
  finish(screen_);
}

void ConsoleScreen::beep() {
  if (finished_ || !beeps_) return;
  DWORD written = 0;
  WriteConsoleW(output_, L"\a", 1, &written, nullptr);
}

bool ConsoleScreen::read_window(Window& window) const {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(output_, &info) == 0) return false;
  window.left = info.srWindow.Left;
  window.top = info.srWindow.Top;
  window.columns = info.srWindow.Right - info.srWindow.Left + 1;
  window.rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  window.buffer_rows = info.dwSize.Y;
  return true;
}

void ConsoleScreen::draw() {
  if (finished_) return;
  drawn();
  Window now;
  if (read_window(now) && !(now == window_)) {
    // A new size or a scrolled window: what it shows is no longer known.
    window_ = now;
    clear_window();
  }
  if (window_too_small(window_.columns, window_.rows)) {
    draw_size_notice();
    return;
  }
  if (notice_shown_) {
    clear_window();
    notice_shown_ = false;
  }
  draw_cells();
  place_cursor();
}

void ConsoleScreen::clear_window() {
  const COORD origin{coordinate(window_.left), coordinate(window_.top)};
  const auto cells = static_cast<DWORD>(window_.columns) * static_cast<DWORD>(window_.rows);
  DWORD done = 0;
  // The window's rows are whole rows of the buffer when it is not scrolled sideways; filling
  // from its top-left through its last row blanks all of it.
  FillConsoleOutputCharacterW(output_, L' ', cells, origin, &done);
  FillConsoleOutputAttribute(output_, kGreyOnBlack, cells, origin, &done);
  drawn_.forget();
}

void ConsoleScreen::draw_cells() {
  std::vector<CHAR_INFO> cells;
  for (const CellSpan& span : drawn_.take_changes(screen_)) {
    cells.clear();
    for (int column = span.first; column <= span.last; ++column) {
      CHAR_INFO cell{};
      cell.Char.UnicodeChar =
          static_cast<WCHAR>(glyph_unit(screen_.byte_at(span.row + 1, column + 1)));
      cell.Attributes = kGreyOnBlack;
      cells.push_back(cell);
    }
    SMALL_RECT region{coordinate(window_.left + span.first), coordinate(window_.top + span.row),
                      coordinate(window_.left + span.last), coordinate(window_.top + span.row)};
    if (WriteConsoleOutputW(output_, cells.data(), COORD{coordinate(span.last - span.first + 1), 1},
                            COORD{0, 0}, &region) == 0) {
      // What the window shows is no longer known: the next draw writes every cell again.
      drawn_.forget();
      return;
    }
  }
}

void ConsoleScreen::place_cursor() {
  const COORD at{coordinate(window_.left + screen_.visible_cursor_column() - 1),
                 coordinate(window_.top + screen_.cursor_row() - 1)};
  SetConsoleCursorPosition(output_, at);
  if (cursor_ == CursorShape::kHidden) {
    set_cursor_info(false, cursor_size_set_ == 0 ? saved_cursor_size_ : cursor_size_set_);
  } else {
    set_cursor_info(true, cursor_ == CursorShape::kBlock ? kBlockSize : kUnderlineSize);
  }
}

void ConsoleScreen::set_cursor_info(bool visible, unsigned size) {
  if (cursor_size_set_ == size && cursor_visible_set_ == visible) return;
  const CONSOLE_CURSOR_INFO info{size, visible ? TRUE : FALSE};
  // Refused, it is tried again at the next draw.
  if (SetConsoleCursorInfo(output_, &info) == 0) return;
  cursor_size_set_ = size;
  cursor_visible_set_ = visible;
}

void ConsoleScreen::draw_size_notice() {
  if (!notice_shown_) {
    clear_window();
    notice_shown_ = true;
    const std::vector<std::string> lines = size_notice_lines(window_.columns, window_.rows);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::wstring line(lines[i].begin(), lines[i].end());  // the notice is ASCII
      DWORD done = 0;
      WriteConsoleOutputCharacterW(
          output_, line.data(), static_cast<DWORD>(line.size()),
          COORD{coordinate(window_.left), coordinate(window_.top + static_cast<int>(i))}, &done);
    }
  }
  set_cursor_info(false, cursor_size_set_ == 0 ? saved_cursor_size_ : cursor_size_set_);
}

void ConsoleScreen::finish(const ScreenModel& last_screen) {
  if (finished_) return;
  screen_ = last_screen;
  cursor_ = CursorShape::kHidden;
  draw();
  finished_ = true;
  leave_last_screen();
  give_back_cursor_and_mode();
}

// The cursor as the console had it, and its output mode when the run changed it; what the
// console refuses is said on standard error, so the user knows why the window looks wrong.
void ConsoleScreen::give_back_cursor_and_mode() {
  const CONSOLE_CURSOR_INFO cursor{saved_cursor_size_, saved_cursor_visible_ ? TRUE : FALSE};
  if (SetConsoleCursorInfo(output_, &cursor) == 0) {
    report_refusal("the console's cursor could not be shown again", GetLastError());
  }
  if (mode_changed_ && SetConsoleMode(output_, saved_mode_) == 0) {
    report_refusal("the console's output mode could not be given back", GetLastError());
  }
}

// After the run every row of the last screen down to its last one that is not blank stays
// readable, and the cursor stands at the start of the line after it, where the shell's
// prompt goes.
void ConsoleScreen::leave_last_screen() {
  DWORD written = 0;
  if (notice_shown_) {
    // The notice gives way to the last screen, written as lines of text that the console
    // wraps and scrolls as the narrow window needs.
    clear_window();
    SetConsoleCursorPosition(output_, COORD{coordinate(window_.left), coordinate(window_.top)});
    const int rows = rows_in_use(screen_);
    for (int row = 1; row <= rows; ++row) {
      const std::wstring line = row_text(screen_, row) + L"\r\n";
      WriteConsoleW(output_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
    return;
  }
  const int below = window_.top + rows_in_use(screen_);
  if (below < window_.buffer_rows) {
    SetConsoleCursorPosition(output_, COORD{0, coordinate(below)});
    return;
  }
  // The last screen fills the buffer down to its last row: a line end scrolls it up by one.
  SetConsoleCursorPosition(output_, COORD{0, coordinate(window_.buffer_rows - 1)});
  WriteConsoleW(output_, L"\r\n", 2, &written, nullptr);
}

}  // namespace vornel
