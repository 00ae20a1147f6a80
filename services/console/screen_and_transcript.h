// A screen sink made of two: the terminal that shows the screens, and a stream that gets their
// plain transcript (what a redirected run writes). For a run whose standard output is redirected
// while its keys come from a terminal: the screens are drawn on that terminal, and standard
// output still receives the run's plain lines.
#pragma once

#include "services/console/console_seams.h"

namespace vornel {

class ScreenAndTranscript final : public ScreenSink {
 public:
  ScreenAndTranscript(ScreenSink& screen, ScreenSink& transcript)
      : screen_(screen), transcript_(transcript) {}

  bool is_terminal() const override { return true; }
  void screen_changed(const ScreenModel& screen, CursorShape cursor) override {
    screen_.screen_changed(screen, cursor);
  }
  void flush(const ScreenModel& screen, CursorShape cursor) override {
    screen_.flush(screen, cursor);
    transcript_.flush(screen, cursor);
  }
  void text_printed(std::string_view bytes) override { transcript_.text_printed(bytes); }
  void line_ended() override { transcript_.line_ended(); }
  void beep() override { screen_.beep(); }

 private:
  ScreenSink& screen_;
  ScreenSink& transcript_;
};

}  // namespace vornel
