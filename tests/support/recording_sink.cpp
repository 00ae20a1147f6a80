// The recording screen sink.
#include "tests/support/recording_sink.h"

namespace vornel::fakes {

// Keeps copies of what it is shown: a change replaces the current screen and cursor, and a flush
// does the same and also appends a frame.
void RecordingSink::screen_changed(const ScreenModel& screen, CursorShape cursor) {
  screen_ = screen;
  cursor_ = cursor;
}

void RecordingSink::flush(const ScreenModel& screen, CursorShape cursor) {
  screen_changed(screen, cursor);
  frames_.push_back({screen, cursor});
}

void RecordingSink::line_ended() {
  stream_ += "\r\n";
  ++line_ends_;
}

std::string RecordingSink::row(int row) const {
  std::string text{screen_.row_bytes(row)};
  // On a blank row npos + 1 wraps to 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace vornel::fakes
