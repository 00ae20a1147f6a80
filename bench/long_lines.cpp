// The long-line runs and their table.
#include "bench/long_lines.h"

#include <cstdio>
#include <fstream>

#include "bench/measure.h"

namespace vornel::bench {
namespace {

// An empty line for the banner's key, then the path line of this many bytes.
void write_script(const std::string& file, std::size_t bytes) {
  std::ofstream script(file, std::ios::binary | std::ios::trunc);
  script << '\n';
  const std::string block(1 << 16, 'x');
  for (std::size_t written = 0; written < bytes; written += block.size()) script << block;
  script << '\n';
}

}  // namespace

bool measure_long_lines(const std::string& program, const std::string& scratch) {
  constexpr int kRefusedStatus = 2;
  std::printf("\nvornel-bench: one redirected path line of each length (refused: too long)\n");
  std::printf("  %-18s %12s %14s %14s\n", "line", "wall time", "per MB", "peak memory");
  bool all_refused = true;
  for (int megabytes : {1, 4, 16}) {
    // The line goes into a file first: a line held by this process while it starts the
    // program would count in the program's peak memory until the program replaces it.
    const std::string line_file = scratch + ".line";
    write_script(line_file, static_cast<std::size_t>(megabytes) << 20);
    const Measured m = run_redirected({"/bin/sh", "-c", "exec \"$0\" < \"$1\"", program, line_file},
                                      "", scratch + ".out", scratch + ".err");
    std::remove(line_file.c_str());
    std::printf("  %-18s %10.3f s %11.3f ms %10.1f MiB\n",
                (std::to_string(megabytes) + " MB").c_str(), m.seconds,
                m.seconds * 1000 / megabytes, static_cast<double>(m.peak_kib) / 1024);
    if (!m.finished || m.exit_code != kRefusedStatus) {
      std::printf("  %-18s ended with code %d%s%s\n", "", m.exit_code,
                  m.problem.empty() ? "" : ": ", m.problem.c_str());
      all_refused = false;
    }
  }
  return all_refused;
}

}  // namespace vornel::bench
