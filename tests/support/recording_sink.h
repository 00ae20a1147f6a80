// A screen sink that keeps the last screen it was shown and records everything else it was
// told: the bytes and line ends a stream would write, beeps, flushes.
#pragma once

#include <string>
#include <vector>

#include "services/console/console_seams.h"

namespace vornel::fakes {

class RecordingSink : public ScreenSink {
 public:
  explicit RecordingSink(bool terminal = true) : terminal_(terminal) {}

  bool is_terminal() const override { return terminal_; }
  void screen_changed(const ScreenModel& screen, CursorShape cursor) override;
  void flush(const ScreenModel& screen, CursorShape cursor) override;
  void text_printed(std::string_view bytes) override { stream_.append(bytes); }
  void line_ended() override;
  void beep() override { ++beeps_; }

  // The last screen shown (by a change or a flush) and its cursor shape.
  const ScreenModel& screen() const { return screen_; }
  CursorShape cursor() const { return cursor_; }
  // A row's text without its trailing blanks.
  std::string row(int row) const;
  // What a stream backend would have written: the printed bytes, a line end as CR LF.
  const std::string& stream() const { return stream_; }

  int line_ends() const { return line_ends_; }
  int beeps() const { return beeps_; }
  int flushes() const { return static_cast<int>(frames_.size()); }
  // What each flush showed, in order: the pictures a waiting user sees.
  struct Frame {
    ScreenModel screen;
    CursorShape cursor;
  };
  const std::vector<Frame>& frames() const { return frames_; }
  // The screen at the last flush (a blank one before the first).
  const ScreenModel& flushed_screen() const {
    return frames_.empty() ? blank_ : frames_.back().screen;
  }

 private:
  bool terminal_;
  ScreenModel screen_;
  ScreenModel blank_;
  CursorShape cursor_ = CursorShape::kHidden;
  std::string stream_;
  int line_ends_ = 0;
  int beeps_ = 0;
  std::vector<Frame> frames_;
};

}  // namespace vornel::fakes
