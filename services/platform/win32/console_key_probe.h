// The key probe of "vornel10 --keys" on the Windows console: for each key event the console
// reports (virtual key, scan code, character, modifier state) the key text the program makes
// of it, or that it is dropped or no key press, until q is pressed twice in a row, as on Linux.
// Each line can also go to a log file, which begins with a line "ready".
#pragma once

#include <string>

namespace vornel {

// Runs the probe on the console of standard input and output; the exit status. An empty
// log_path writes no log.
[[nodiscard]] int run_key_probe(const std::string& log_path);

}  // namespace vornel
