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
  int flushes() const { return static_cast<int>(flushed_cursors_.size()); }
  // The screen as it was at the last flush, the picture a waiting user sees.
  const ScreenModel& flushed_screen() const { return flushed_; }
  // The cursor shape at each flush, in order.
  const std::vector<CursorShape>& flushed_cursors() const { return flushed_cursors_; }

 private:
  bool terminal_;
  ScreenModel screen_;
  ScreenModel flushed_;
  CursorShape cursor_ = CursorShape::kHidden;
  std::string stream_;
  int line_ends_ = 0;
  int beeps_ = 0;
  std::vector<CursorShape> flushed_cursors_;
};

}  // namespace vornel::fakes
