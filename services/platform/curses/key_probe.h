// The key probe of "vornel10 --keys": for each key pressed, the bytes the terminal sent and
// the key text the program makes of them (or that it drops the key), until q is pressed twice
// in a row. It reads keys exactly as the program does, on the same terminal set-up. Each line
// can also go to a log file, which begins with a line "ready" once keys are being read.
#pragma once

#include <string>

namespace vornel {

// Runs the probe on the terminal of standard input and output; the exit status. An empty
// log_path writes no log.
[[nodiscard]] int run_key_probe(const std::string& log_path);

}  // namespace vornel
