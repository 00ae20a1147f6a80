// The key probe of "vornel10 --keys": for each key pressed, what the terminal or console sent
// (on Linux the bytes, on Windows the key event: virtual key, scan code, character, modifier
// state) and the key text the program makes of it, or that it drops the key, until q is
// pressed twice in a row. It reads keys exactly as the program does, on the same set-up. Each
// line can also go to a log file, which begins with a line "ready" once keys are being read.
// One header, one implementation a platform: curses/key_probe.cpp, win32/console_key_probe.cpp.
#pragma once

#include <string>

namespace vornel {

// Runs the probe on the terminal or console of standard input and output; the exit status.
// An empty log_path writes no log.
[[nodiscard]] int run_key_probe(const std::string& log_path);

}  // namespace vornel
