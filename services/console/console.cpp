// The console operations on the screen model, the key source and the screen sink: clearing,
// cursor placing, printing with the fit rule, key reads, upper-case and the plain output.
#include "services/console/console.h"

#include "services/charset/letter_case.h"
#include "services/model/key_codes.h"
#include "services/model/number_format.h"
#include "services/runtime/run_error.h"

namespace vornel {

Console::Console(ScreenSink& sink, KeySource& keys, ErrorState& errors)
    : sink_(sink), keys_(keys), errors_(errors) {}

void Console::clear_screen(const Site& where) {
  errors_.note_operation(where);
  screen_.clear();
  changed();
}

void Console::position_cursor(std::int16_t row, std::int16_t column, const Site& where) {
  errors_.note_operation(where);
  // Row 25 is free for the program only while the function-key line does not occupy it.
  int last_row = screen_.function_key_line_shown() ? ScreenModel::kScrollRows : ScreenModel::kRows;
  if (row < 1 || row > last_row || column < 1 || column > ScreenModel::kColumns) {
    raise_error(error::kIllegalFunctionCall);
  }
  screen_.move_cursor(row, column);
  changed();
}

void Console::print_text(const Text& text, const Site& where) {
  errors_.note_operation(where);
  print_fitted(text);
  changed();
}

void Console::print_text_with_line_end(const Text& text, const Site& where) {
  errors_.note_operation(where);
  print_fitted(text);
  line_end();
  changed();
}

void Console::print_number_with_line_end(float number, const Site& where) {
  errors_.note_operation(where);
  print_fitted(format_number(number));
  line_end();
  changed();
}

Text Console::poll_key(const Site& where) {
  errors_.note_operation(where);
  std::optional<KeyRead> read = keys_.poll();
  if (!read) return {};
  if (read->end_of_input) throw InputEnded{};
  // Poll key drops Ctrl-Break, which only read line takes as a break.
  if (read->key == key::extended(key::kCtrlBreak)) return {};
  return read->key;
}

Text Console::wait_key(const Site& where) {
  errors_.note_operation(where);
  for (;;) {
    KeyRead read = wait_for_key();
    if (read.end_of_input) throw InputEnded{};
    if (!read.key.empty() && read.key != key::extended(key::kCtrlBreak)) return read.key;
  }
}

void Console::write_plain(std::string_view bytes) {
  while (!bytes.empty()) {
    auto stop = bytes.find_first_of("\r\n");
    std::string_view run = bytes.substr(0, stop);
    if (!run.empty()) {
      screen_.put_bytes(run);
      sink_.text_printed(run);
    }
    if (stop == std::string_view::npos) break;
    line_end();
    // CR LF together is one line break.
    bool pair = bytes[stop] == '\r' && stop + 1 < bytes.size() && bytes[stop + 1] == '\n';
    bytes.remove_prefix(stop + (pair ? 2 : 1));
  }
  changed();
}

void Console::plain_line_break() {
  line_end();
  changed();
}

void Console::discard_typeahead() {
  keys_.discard_typeahead();
}

void Console::flush() {
  sink_.flush(screen_, cursor_);
}

void Console::changed() {
  sink_.screen_changed(screen_, cursor_);
}

// A text longer than the rest of the row, or of 256 bytes or more, starts on the next row,
// unless the cursor already stands in column 1.
void Console::print_fitted(const Text& text) {
  auto room = static_cast<std::size_t>(ScreenModel::kColumns + 1 - screen_.cursor_column());
  if ((text.size() > room || text.size() >= 256) && screen_.cursor_column() != 1) line_end();
  if (text.empty()) return;
  screen_.put_bytes(text);
  sink_.text_printed(text);
}

void Console::line_end() {
  screen_.line_end();
  sink_.line_ended();
}

// Everything drawn so far is shown before the wait.
KeyRead Console::wait_for_key() {
  flush();
  return keys_.wait();
}

Text upper_case(const Text& text) {
  return ascii_upper(text);
}

}  // namespace vornel
