// The console services: the eight operations that the program's screens are made of (clear
// screen, position cursor, print text, print text with line end, print number with line end,
// poll key, upper-case, read line), the blocking key wait, and the plain output that the
// fatal-error report and the closing prompt use.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "services/console/console_seams.h"
#include "services/model/line_editor.h"
#include "services/model/screen_model.h"
#include "services/runtime/error_state.h"
#include "services/text.h"

namespace vornel {

class Console {
 public:
  Console(ScreenSink& sink, KeySource& keys, ErrorState& errors);

  void clear_screen(const Site& where = Site::current());
  // Raises error 5 when the row or the column is out of range; the cursor then stays put.
  void position_cursor(std::int16_t row, std::int16_t column, const Site& where = Site::current());
  void print_text(const Text& text, const Site& where = Site::current());
  void print_text_with_line_end(const Text& text, const Site& where = Site::current());
  void print_number_with_line_end(float number, const Site& where = Site::current());
  // Never waits: the empty text when no key waits. At the end of redirected input the run
  // ends without a repair (throws InputEnded).
  Text poll_key(const Site& where = Site::current());
  // Waits for a key, blocking, and returns its non-empty text (the program's two key waits).
  // At the end of redirected input the run ends without a repair (throws InputEnded).
  Text wait_key(const Site& where = Site::current());
  // Reads one edited line after the prompt into the target. A break key throws BreakTyped
  // after printing "*Break*"; the end of redirected input raises error 62. A filled entry
  // starts with that text, the cursor after it; with input redirected it is the line itself,
  // shown as if typed, and no line is read.
  void read_line(const Text& prompt, Text& target, const Site& where = Site::current());
  void read_line(const Text& prompt, Text& target, const std::optional<Text>& filled,
                 const Site& where = Site::current());

  // Plain output to standard output, for the fatal-error report: bytes go to the cursor with
  // no fit rule; CR and LF in the text are the report's line break.
  void write_plain(std::string_view bytes);
  void plain_line_break();
  // Drops the keys typed ahead (the closing prompt).
  void discard_typeahead();
  // Draws what is pending (before the end of the run).
  void flush();

  bool input_is_terminal() const { return keys_.is_terminal(); }
  bool output_is_terminal() const { return sink_.is_terminal(); }
  const ScreenModel& screen() const { return screen_; }
  CursorShape cursor_shape() const { return cursor_; }

 private:
  // Tells the sink that the model or the cursor shape changed.
  void changed();
  // Writes a text at the cursor after the fit rule's line end, if one is due.
  void print_fitted(const Text& text);
  void line_end();
  KeyRead wait_for_key();

  Text edit_line(const Text& filled);
  Text redirected_line(const std::optional<Text>& filled);
  LineEditor::Outcome take_keys(LineEditor& editor, std::size_t& changed_from);
  void finish_entry(int cursor_row, const Text& entry);
  [[noreturn]] void break_entry(const Text& entry);

  ScreenSink& sink_;
  KeySource& keys_;
  ErrorState& errors_;
  ScreenModel screen_;
  CursorShape cursor_ = CursorShape::kHidden;
};

// Upper-case: bytes "a" to "z" become "A" to "Z"; every other byte is copied unchanged.
[[nodiscard]] Text upper_case(const Text& text);

}  // namespace vornel
