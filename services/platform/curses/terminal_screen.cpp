// Drawing the screen model with ncursesw; starting and ending the terminal session.
#include "services/platform/curses/terminal_screen.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "services/keys/key_table.h"
#include "services/model/drawn_cells.h"
#include "services/platform/curses/curses_glyphs.h"
#include "services/platform/curses/screen_as_text.h"
#include "services/platform/curses/terminfo.h"
#include "services/platform/posix/descriptors.h"
#include "services/platform/posix/signal_handlers.h"
#include "services/platform/terminal_unusable.h"
#include "services/runtime/interrupts.h"

namespace vornel {

struct TerminalScreen::Curses {
  SCREEN* screen = nullptr;
  int output = 1;                          // the descriptor of the terminal's output
  std::optional<std::string> set_style;    // sets the cursor style (underline, block, ...)
  std::optional<std::string> reset_style;  // the terminal's own cursor style again
  bool alternate_screen = false;           // the session runs on a screen of its own
  std::optional<MetaEscapeControls> meta;  // Alt as ESC, switched on for the session
};

namespace {

// How long a terminal asked to grow has to take its new size, and how often it is looked at.
constexpr std::chrono::milliseconds kGrowWait{300};
constexpr std::chrono::milliseconds kGrowLook{10};
constexpr short kGreyOnBlack = 1;
// Cursor styles: blinking block and blinking underline, like the PC's text-mode cursor.
constexpr int kBlockStyle = 1, kUnderlineStyle = 3;

// Terminal control strings from the terminal's description go out after curses has
// written its own output, so that they are not reordered with it.
void send(int output, std::string_view control) {
  [[maybe_unused]] bool sent = write_all(output, control.data(), control.size());
}

// True when the process may open no more files: a terminal description that cannot be read
// for that is no unknown terminal.
bool descriptors_run_out() {
  const int probe = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (probe < 0) return errno == EMFILE || errno == ENFILE;
  close(probe);
  return false;
}

std::string terminal_name() {
  const char* name = std::getenv("TERM");
  return name != nullptr && *name != '\0' ? name : "(not set)";
}

// The name of the terminal description in use; empty when TERM is not set.
std::string_view terminal_type() {
  const char* name = std::getenv("TERM");
  return name != nullptr ? name : "";
}

}  // namespace

TerminalScreen::TerminalScreen(std::FILE* output) : curses_(std::make_unique<Curses>()) {
  // The locale's character set was taken at the program's start.
  unicode_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  curses_->output = fileno(output);
  curses_->screen = newterm(nullptr, output, stdin);
  if (curses_->screen == nullptr) {
    if (descriptors_run_out()) {
      throw TerminalUnusable(
          "Too many open files: the description of the terminal cannot be read. Close other "
          "programs or raise the limit of open files (ulimit -n), and run again.");
    }
    throw TerminalUnusable("The terminal type " + terminal_name() +
                           " is not known here. Set TERM to the type of this terminal, for "
                           "example TERM=xterm-256color.");
  }
  set_term(curses_->screen);
  // From here curses holds the terminal: a failure gives it back as it was before going on.
  try {
    set_up();
  } catch (...) {
    release();
    throw;
  }
}

void TerminalScreen::set_up() {
  if (!terminfo_string("cup")) {
    throw TerminalUnusable("The terminal type " + terminal_name() +
                           " cannot place the cursor; a full-screen terminal is needed.");
  }
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);  // the terminal then sends the key sequences its description names
  typeahead(-1);         // keys are read elsewhere; curses must not look at the input
  intrflush(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  short pair = 0;
  if (has_colors()) {
    start_color();
    init_pair(kGreyOnBlack, COLOR_WHITE, COLOR_BLACK);
    pair = kGreyOnBlack;
  }
  glyphs_ = std::make_unique<CursesGlyphs>(pair);
  curses_->set_style = terminfo_string("Ss");
  curses_->reset_style = terminfo_string("Se");
  curses_->alternate_screen = terminfo_string("smcup").has_value();
  curses_->meta = meta_escape_controls(terminal_type(), terminfo_string);
  if (curses_->meta) send(curses_->output, curses_->meta->switch_on);
  curs_set(0);
  bkgdset(static_cast<chtype>(COLOR_PAIR(pair)) | ' ');
  forget_drawn_cells();
  hold_terminal_across_stops([this] { put_back_for_stop(); }, [this] { take_back_after_stop(); });
  draw();
}

// Before the process stops: the terminal as it was before the run, the shell's to use.
void TerminalScreen::put_back_for_stop() {
  if (finished_) return;
  // The shape the user configured, as at the end of the run.
  if (shape_set_ != 0) {
    if (curses_->set_style) {
      send_style(0);
    } else if (curses_->reset_style) {
      send(curses_->output, *curses_->reset_style);
    }
    shape_set_ = 0;
  }
  curs_set(1);
  endwin();
  if (curses_->meta) send(curses_->output, curses_->meta->put_back);
}

// Once continued: the run's modes again, and the whole screen drawn anew.
void TerminalScreen::take_back_after_stop() {
  if (finished_) return;
  if (curses_->meta) send(curses_->output, curses_->meta->switch_on);
  reset_prog_mode();
  take_new_size();
  draw();
}

// Puts the terminal's modes back and lets go of it.
void TerminalScreen::release() {
  hold_terminal_across_stops({}, {});
  finished_ = true;
  endwin();
  put_back_meta_mode();
  ask_back_to_old_size();
  delscreen(curses_->screen);
  curses_->screen = nullptr;
}

TerminalScreen::~TerminalScreen() {
  finish(screen_);
}

void TerminalScreen::beep() {
  if (!finished_) ::beep();
}

void TerminalScreen::check_resize() {
  draw();
}

void TerminalScreen::take_new_size() {
  winsize size{};
  if (ioctl(curses_->output, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  clearok(curscr, TRUE);  // the terminal may have moved or wrapped what it showed
  erase();
  forget_drawn_cells();
}

void TerminalScreen::finish(const ScreenModel& last_screen) {
  if (finished_) return;
  // A stop requested from here on is acted on once the terminal is back (by main).
  hold_terminal_across_stops({}, {});
  screen_ = last_screen;
  cursor_ = CursorShape::kHidden;
  draw();
  finished_ = true;
  // Style 0 asks the terminal for the shape its user configured; the terminfo reset (Se) of
  // xterm and tmux sets a steady block instead, whatever the user chose.
  if (shape_set_ != 0) {
    if (curses_->set_style) {
      send_style(0);
    } else if (curses_->reset_style) {
      send(curses_->output, *curses_->reset_style);
    }
  }
  // The notice gives way to the last screen, which is then printed as text.
  if (notice_shown_ && !curses_->alternate_screen) {
    erase();
    refresh();
  }
  curs_set(1);
  endwin();
  put_back_meta_mode();
  ask_back_to_old_size();
  leave_last_screen();
  delscreen(curses_->screen);
  curses_->screen = nullptr;
}

// After the session: every row of the last screen down to its last one that is not blank
// stays readable, and the cursor stands at the start of the line after it, where the shell's
// prompt goes.
void TerminalScreen::leave_last_screen() {
  const std::string text =
      screen_as_text(screen_, unicode_ ? TextEncoding::kUtf8 : TextEncoding::kLocale);
  if (curses_->alternate_screen) {
    // Leaving the session's own screen brought back what was there before: the last screen
    // follows it as text.
    send(curses_->output, text);
    return;
  }
  if (notice_shown_) {
    send(curses_->output, cursor_move(0, 0) + text);
    return;
  }
  // The last screen stays as drawn; ending the session left the cursor on the bottom line.
  const auto rows = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  if (rows < LINES) {
    send(curses_->output, cursor_move(rows, 0));
  } else {
    send(curses_->output, cursor_move(LINES - 1, 0) + "\n");
  }
}

void TerminalScreen::put_back_meta_mode() {
  if (curses_->meta) send(curses_->output, curses_->meta->put_back);
  curses_->meta.reset();
}

SequenceTable TerminalScreen::key_sequences() const {
  return build_sequence_table(terminfo_string, key_numbering_of(terminal_type()));
}

void TerminalScreen::draw() {
  if (finished_) return;
  drawn();
  // Continued after a stop that was not this program's (SIGSTOP): the shell may have changed
  // the terminal's modes and what it shows.
  if (take_continued()) {
    reset_prog_mode();
    take_new_size();
  }
  if (take_resize()) take_new_size();
  if (window_too_small(COLS, LINES) && !size_asked_) ask_to_grow();
  if (window_too_small(COLS, LINES)) {
    draw_size_notice();
    return;
  }
  if (notice_shown_) {
    erase();
    forget_drawn_cells();
    notice_shown_ = false;
  }
  draw_cells();
  place_cursor();
}

void TerminalScreen::draw_cells() {
  for (int row = 0; row < ScreenModel::kRows; ++row) {
    for (int column = 0; column < ScreenModel::kColumns; ++column) {
      std::uint8_t byte = screen_.byte_at(row + 1, column + 1);
      if (drawn_[row][column] == byte) continue;
      glyphs_->draw(row, column, byte);
      drawn_[row][column] = byte;
    }
  }
}

void TerminalScreen::place_cursor() {
  const bool shown = cursor_ != CursorShape::kHidden;
  move(screen_.cursor_row() - 1, screen_.visible_cursor_column() - 1);
  // Without a cursor style terminfo_string, "very visible" is the nearest to a block.
  curs_set(!shown ? 0 : (cursor_ == CursorShape::kBlock && !curses_->set_style) ? 2 : 1);
  refresh();
  const int style = cursor_ == CursorShape::kBlock ? kBlockStyle : kUnderlineStyle;
  if (shown && curses_->set_style && style != shape_set_) {
    send_style(style);
    shape_set_ = style;
  }
}

void TerminalScreen::send_style(int style) {
  if (!curses_->set_style) return;
  const char* control = tiparm(curses_->set_style->c_str(), style);
  if (control != nullptr) send(curses_->output, control);
}

// A terminal too small for the screen is asked once to become large enough, by the window-size
// request that xterm and others honour (others ignore it), and given a moment to take the new
// size; the notice asking for 80x25 comes only when it did not grow.
void TerminalScreen::ask_to_grow() {
  size_asked_ = true;
  asked_from_ = {LINES, COLS};
  const int rows = std::max(LINES, ScreenModel::kRows);
  const int columns = std::max(COLS, ScreenModel::kColumns);
  send(curses_->output, "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t");
  const auto until = std::chrono::steady_clock::now() + kGrowWait;
  while (std::chrono::steady_clock::now() < until) {
    winsize size{};
    if (ioctl(curses_->output, TIOCGWINSZ, &size) == 0 &&
        !window_too_small(size.ws_col, size.ws_row)) {
      resizeterm(size.ws_row, size.ws_col);
      clearok(curscr, TRUE);
      erase();
      forget_drawn_cells();
      return;
    }
    std::this_thread::sleep_for(kGrowLook);
  }
}

// A terminal asked to grow is asked back to the size it had.
void TerminalScreen::ask_back_to_old_size() {
  if (!size_asked_) return;
  send(curses_->output, "\x1b[8;" + std::to_string(asked_from_.first) + ";" +
                            std::to_string(asked_from_.second) + "t");
}

void TerminalScreen::draw_size_notice() {
  notice_shown_ = true;
  const std::vector<std::string> lines = size_notice_lines(COLS, LINES);
  erase();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    mvaddnstr(static_cast<int>(i), 0, lines[i].c_str(), COLS);
  }
  curs_set(0);
  refresh();
}

void TerminalScreen::forget_drawn_cells() {
  for (auto& row : drawn_) row.fill(-1);
}

}  // namespace vornel
