// The console's output on a terminal, through ncursesw: the screen model drawn at the
// top-left, cell by cell as it changes, at most about 60 times a second and always on flush;
// the cursor hidden, or an underline or block; a notice while the terminal is smaller than
// 80x25; Alt sent as ESC on the xterm family for the session; and at the end the terminal given
// back as it was, with every row of the last screen left on it and the cursor on the line after its
// last row that is not blank. While it holds the terminal, a stop of job control puts the
// terminal back first and takes it again, drawn anew, when the process continues.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "services/console/console_seams.h"
#include "services/keys/key_table.h"
#include "services/model/screen_model.h"

namespace vornel {

class CursesGlyphs;

class TerminalScreen final : public ThrottledScreen {
 public:
  // Takes over the terminal that output writes to (standard output, or the controlling
  // terminal when standard output is redirected); keys come from standard input. Throws
  // TerminalUnusable.
  explicit TerminalScreen(std::FILE* output = stdout);
  ~TerminalScreen() override;
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  void beep() override;

  // Takes a new window size, if one came, and draws everything again.
  void check_resize();
  // Draws the last screen, puts the terminal's modes and cursor back, and prints the last
  // screen as text where it stays readable. Later calls do nothing.
  void finish(const ScreenModel& last_screen) override;

  // True while the notice asking for a larger terminal stands instead of the screen.
  bool size_notice_shown() const { return notice_shown_; }

  // The key sequences of this terminal's description, for the key decoder.
  [[nodiscard]] SequenceTable key_sequences() const;

 private:
  void set_up();
  void release();
  void put_back_for_stop();
  void take_back_after_stop();
  void put_back_meta_mode();
  void leave_last_screen();
  void draw() override;
  void draw_cells();
  void draw_size_notice();
  void ask_to_grow();
  void ask_back_to_old_size();
  void place_cursor();
  void forget_drawn_cells();
  void take_new_size();
  void send_style(int style);

  struct Curses;
  std::unique_ptr<Curses> curses_;
  std::unique_ptr<CursesGlyphs> glyphs_;
  bool unicode_ = false;
  bool finished_ = false;
  bool notice_shown_ = false;
  int shape_set_ = 0;        // the cursor style last sent to the terminal (0: left as it was)
  bool size_asked_ = false;  // the terminal was asked once to grow
  std::pair<int, int> asked_from_;  // its rows and columns then
  // The byte shown in each cell of the terminal; -1 where it is not known.
  std::array<std::array<std::int16_t, ScreenModel::kColumns>, ScreenModel::kRows> drawn_{};
};

}  // namespace vornel
