// A recording screen for the fuzz targets that checks, at every change and every flush it is
// shown, that the model's cursor stands on the 25-row, 80-column screen (column 81 being the
// pending wrap).
#pragma once

#include <string>

#include "services/model/screen_model.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/recording_sink.h"

namespace vornel::fuzz {

class CheckedScreen : public fakes::RecordingSink {
 public:
  using RecordingSink::RecordingSink;

  void screen_changed(const ScreenModel& screen, CursorShape cursor) override {
    check(screen);
    RecordingSink::screen_changed(screen, cursor);
  }
  void flush(const ScreenModel& screen, CursorShape cursor) override {
    check(screen);
    RecordingSink::flush(screen, cursor);
  }

  static void check(const ScreenModel& screen) {
    const int row = screen.cursor_row();
    const int column = screen.cursor_column();
    FUZZ_CHECK(
        row >= 1 && row <= ScreenModel::kRows && column >= 1 && column <= ScreenModel::kColumns + 1,
        "cursor at row " + std::to_string(row) + ", column " + std::to_string(column));
  }
};

}  // namespace vornel::fuzz
