// The console's output when standard output is not a terminal: the printed bytes and the line
// ends (CR LF) as they happen; clearing, cursor moves and beeps write nothing.
#pragma once

#include <string>
#include <string_view>

#include "services/console/console_seams.h"

namespace vornel {

class StreamSink final : public ScreenSink {
 public:
  explicit StreamSink(int fd);
  ~StreamSink() override;
  StreamSink(const StreamSink&) = delete;
  StreamSink& operator=(const StreamSink&) = delete;

  bool is_terminal() const override { return false; }
  void screen_changed(const ScreenModel&, CursorShape) override {}
  void flush(const ScreenModel&, CursorShape) override { write_out(); }
  void text_printed(std::string_view bytes) override;
  void line_ended() override;
  void beep() override {}

  // Writes what is buffered; the end of the run calls it.
  void finish() { write_out(); }

 private:
  void write_out();

  int fd_;
  std::string buffer_;
  bool broken_ = false;  // a write failed: later output is dropped, the run goes on
};

}  // namespace vornel
