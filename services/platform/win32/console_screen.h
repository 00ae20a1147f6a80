// The console's output on a Windows console: the screen model drawn with WriteConsoleOutputW
// into the console's screen buffer at the top-left of its window, code page 437 glyphs through
// Unicode, light grey on black; only the cells that changed, at most about 60 times a second
// and always on flush. The cursor hidden, or an underline or block; a notice while the window
// is smaller than 80x25; and at the end the console's modes and cursor given back, with the
// last screen left readable and the cursor on the line after its last row that is not blank.
#pragma once

#include <chrono>
#include <cstdint>

#include "services/console/console_seams.h"
#include "services/model/drawn_cells.h"
#include "services/model/screen_model.h"

namespace vornel {

class ConsoleScreen final : public ThrottledScreen {
 public:
  // Takes over the console screen buffer `output` (a HANDLE) and draws the blank screen.
  // Throws TerminalUnusable when the buffer cannot be drawn on.
  explicit ConsoleScreen(void* output);
  ~ConsoleScreen() override;
  ConsoleScreen(const ConsoleScreen&) = delete;
  ConsoleScreen& operator=(const ConsoleScreen&) = delete;

  void beep() override;

  // Looks at the window's size again and draws what it needs: the console may give no
  // notice of a resize, so every draw looks too.
  void check_resize() { draw(); }
  // Draws the last screen, gives back the output mode and the cursor, and leaves the last
  // screen readable. Later calls do nothing.
  void finish(const ScreenModel& last_screen) override;

  // True while the notice asking for a larger window stands instead of the screen.
  bool size_notice_shown() const { return notice_shown_; }

 private:
  struct Window {
    int left = 0, top = 0, columns = 0, rows = 0;  // the visible part of the buffer
    int buffer_rows = 0;
    friend bool operator==(const Window&, const Window&) = default;
  };

  [[nodiscard]] bool read_window(Window& window) const;
  void draw() override;
  void draw_cells();
  void draw_size_notice();
  void place_cursor();
  void set_cursor_info(bool visible, unsigned size);
  void clear_window();
  void leave_last_screen();
  void give_back_cursor_and_mode();

  void* output_;
  unsigned long saved_mode_ = 0;
  bool mode_changed_ = false;  // processed output was set for the run
  bool beeps_ = false;         // the output mode makes a BEL sound
  unsigned saved_cursor_size_ = 25;
  bool saved_cursor_visible_ = true;
  bool finished_ = false;
  bool notice_shown_ = false;
  Window window_{};
  unsigned cursor_size_set_ = 0;  // the cursor info last set (0: none yet)
  bool cursor_visible_set_ = true;
  DrawnCells drawn_;
};

}  // namespace vornel
