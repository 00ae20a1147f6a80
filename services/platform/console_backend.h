// The console's platform side for this run, chosen by what standard input and standard output
// are: a terminal (on Linux drawn and read through ncursesw and the key decoder; on Windows the
// console's screen buffer and input events) or a redirected stream (plain bytes), either one
// alone. finish() gives the terminal back exactly as it was. One header; what the backends of
// both platforms share (which sink and key source the console gets, the order of the ending)
// in console_backend.cpp, the wiring a platform: console_backend_posix.cpp,
// win32/console_backend_win32.cpp.
#pragma once

#include <functional>
#include <memory>

#include "services/console/console_seams.h"
#include "services/console/screen_and_transcript.h"
#include "services/model/screen_model.h"
#include "services/platform/streams/stream_sink.h"
#include "services/platform/terminal_unusable.h"

namespace vornel {

class ConsoleBackend {
 public:
  // Installs the signal handlers the waits rely on. Throws TerminalUnusable when standard
  // output is a terminal that cannot show the console.
  ConsoleBackend();
  // Finishes with the last screen drawn, when finish() was not called.
  ~ConsoleBackend();
  ConsoleBackend(const ConsoleBackend&) = delete;
  ConsoleBackend& operator=(const ConsoleBackend&) = delete;

  ScreenSink& sink();
  KeySource& keys();

  // Draws the last screen, writes out buffered output and restores the terminal's modes and
  // cursor, leaving the last screen readable. Every ending of the run calls it; later calls
  // do nothing.
  void finish(const ScreenModel& last_screen);

 private:
  // What the platform's wiring owns besides (the terminal's or console's handles, the input's
  // mode); given up after everything below, which may use it.
  struct Parts;
  struct PartsDeleter {
    void operator()(Parts* parts) const;
  };
  std::unique_ptr<Parts, PartsDeleter> parts_;
  std::unique_ptr<ThrottledScreen> screen_;    // the screens on the terminal, when it has them
  std::unique_ptr<StreamSink> stream_;         // the lines on redirected standard output
  std::unique_ptr<ScreenAndTranscript> both_;  // the screens on the terminal, the lines on stdout
  std::unique_ptr<KeySource> terminal_keys_;   // the terminal's own keys
  std::unique_ptr<KeySource> keys_;        // the keys behind the size notice, or redirected input
  std::function<void()> give_back_input_;  // the input's own mode put back
  bool finished_ = false;
};

}  // namespace vornel
