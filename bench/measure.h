// Runs one process to its end and measures it: wall time, read and write system calls, bytes
// it writes out, peak memory. Either with standard input and output redirected to files, or on
// a pseudo-terminal that a small script answers the way a user would.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vornel::bench {

struct Measured {
  bool finished = false;  // ended by itself with exit code 0..255 (not killed)
  int exit_code = -1;
  double seconds = 0;        // see the run functions for what is timed
  std::uint64_t reads = 0;   // read-family system calls (/proc/PID/io syscr)
  std::uint64_t writes = 0;  // write-family system calls (syscw)
  std::uint64_t output_bytes = 0;
  long peak_kib = 0;    // ru_maxrss
  std::string problem;  // empty when all went as planned
};

// Standard input from the given text, standard output to a file, standard error to another.
// Times the whole life of the process.
[[nodiscard]] Measured run_redirected(const std::vector<std::string>& argv,
                                      const std::string& input, const std::string& output_file,
                                      const std::string& error_file);

// On a pseudo-terminal of 25 rows and 80 columns with TERM=xterm-256color: waits for the
// banner and sends a key, waits for the path prompt and types the line and Enter, answers the
// closing prompt with a key. Times from the Enter after the path to the closing prompt (or to
// the end, when there is none), so start-up and the script's own waits are left out.
[[nodiscard]] Measured run_on_terminal(const std::vector<std::string>& argv,
                                       const std::string& line);

// On the same pseudo-terminal: times from the start of the process to the banner's "any key"
// on the terminal, then ends the process (the rest of its run is not measured).
[[nodiscard]] Measured run_to_banner(const std::vector<std::string>& argv);

}  // namespace vornel::bench
