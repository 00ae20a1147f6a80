// The console's platform side for this run, chosen by what standard input and standard output
// are: a terminal (on Linux drawn and read through ncursesw and the key decoder; on Windows the
// console's screen buffer and input events) or a redirected stream (plain bytes), either one
// alone. finish() gives the terminal back exactly as it was. One header, one implementation a
// platform: console_backend.cpp, win32/console_backend_win32.cpp.
#pragma once

#include <memory>

#include "services/console/console_seams.h"
#include "services/model/screen_model.h"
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
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace vornel
