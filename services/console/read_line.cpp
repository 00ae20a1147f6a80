// Read line: the prompt, then an entry edited key by key on the screen (or taken whole from
// redirected input), into the target.
#include <algorithm>

#include "services/console/console.h"
#include "services/model/entry_view.h"
#include "services/runtime/run_error.h"

namespace vornel {
namespace {

// Read line takes up to this many keys that are already waiting before it redraws.
constexpr int kKeysPerDraw = 16;

constexpr std::string_view kBreakText = "*Break*";

}  // namespace

void Console::read_line(const Text& prompt, Text& target, const Site& where) {
  read_line(prompt, target, std::nullopt, where);
}

void Console::read_line(const Text& prompt, Text& target, const std::optional<Text>& filled,
                        const Site& where) {
  errors_.note_operation(where);
  screen_.put_bytes(prompt);
  if (!prompt.empty()) sink_.text_printed(prompt);
  changed();
  target = keys_.is_terminal() ? edit_line(filled.value_or(Text{})) : redirected_line(filled);
}

Text Console::edit_line(const Text& filled) {
  LineEditor editor(filled);
  EntryView view(screen_);
  std::size_t shown = 0;  // the entry length now drawn on the screen
  // A filled entry is drawn whole before the first key.
  std::size_t changed_from = editor.entry().empty() ? LineEditor::kUnchanged : 0;
  LineEditor::Outcome outcome = LineEditor::Outcome::kContinue;
  for (;;) {
    view.make_room(editor.entry().size());
    if (changed_from != LineEditor::kUnchanged) {
      view.draw(editor.entry(), changed_from, shown);
      shown = editor.entry().size();
    }
    view.place_cursor(editor.cursor());
    if (outcome == LineEditor::Outcome::kDone) {
      finish_entry(view.row_of(editor.cursor()), editor.entry());
      return editor.entry();
    }
    if (outcome == LineEditor::Outcome::kBreak) break_entry(editor.entry());
    cursor_ = editor.insert_mode() ? CursorShape::kBlock : CursorShape::kUnderline;
    changed();

    changed_from = LineEditor::kUnchanged;
    outcome = take_keys(editor, changed_from);
  }
}

// Waits for a key, then takes the keys already waiting behind it, up to a batch, and feeds
// them all to the editor. Returns the outcome that ends the entry, or kContinue.
LineEditor::Outcome Console::take_keys(LineEditor& editor, std::size_t& changed_from) {
  KeyRead read = wait_for_key();
  for (int taken = 1;; ++taken) {
    if (read.end_of_input) {
      cursor_ = CursorShape::kHidden;
      changed();
      raise_error(error::kInputPastEndOfFile);
    }
    LineEditor::Step step = editor.feed(read.key);
    changed_from = std::min(changed_from, step.changed_from);
    switch (step.outcome) {
      case LineEditor::Outcome::kBeep:
        sink_.beep();
        break;
      case LineEditor::Outcome::kToggleFunctionKeys:
        screen_.set_function_key_line(!screen_.function_key_line_shown());
        changed_from = 0;  // an entry on row 25 is drawn again over or after the line
        break;
      case LineEditor::Outcome::kDone:
      case LineEditor::Outcome::kBreak:
        return step.outcome;
      case LineEditor::Outcome::kContinue:
        break;
    }
    if (taken == kKeysPerDraw) return LineEditor::Outcome::kContinue;
    std::optional<KeyRead> more = keys_.poll();
    if (!more) return LineEditor::Outcome::kContinue;
    read = std::move(*more);
  }
}

// Redirected input gives a whole line; it is shown as if typed and kept to the length limit.
Text Console::redirected_line(const std::optional<Text>& filled) {
  std::optional<Text> line = filled ? filled : keys_.read_line_bytes();
  if (!line) raise_error(error::kInputPastEndOfFile);
  Text entry = line->substr(0, LineEditor::kMaxLength);
  EntryView view(screen_);
  view.make_room(entry.size());
  view.draw(entry, 0, 0);
  finish_entry(view.row_of(entry.size()), entry);
  return entry;
}

// The line end after an entry goes from the row where the cursor stood.
void Console::finish_entry(int cursor_row, const Text& entry) {
  if (!entry.empty()) sink_.text_printed(entry);
  cursor_ = CursorShape::kHidden;
  screen_.move_cursor(cursor_row, 1);
  line_end();
  changed();
}

// The cursor stands after the entry; "*Break*" goes right there, with no line end.
void Console::break_entry(const Text& entry) {
  keys_.discard_typeahead();
  cursor_ = CursorShape::kHidden;
  screen_.put_bytes(kBreakText);
  if (!entry.empty()) sink_.text_printed(entry);
  sink_.text_printed(kBreakText);
  changed();
  flush();
  throw BreakTyped{};
}

}  // namespace vornel
