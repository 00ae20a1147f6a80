// Formatting the benchmark's figures.
#include "bench/report.h"

#include <cstdio>

namespace vornel::bench {
namespace {

constexpr double kRedirectedAim = 1.2;
constexpr double kTerminalAim = 1.3;
constexpr double kTerminalBytesAim = 64 * 1024;
constexpr double kMemoryAimKib = 8 * 1024;

double per_individual(double value, const DataSetFacts& facts) {
  return facts.individuals > 0 ? value / facts.individuals : 0;
}

double syscalls(const Measured& m) {
  return static_cast<double>(m.reads + m.writes);
}

void print_row(const char* name, const ModeResult& r, const DataSetFacts& facts, bool writes_out) {
  const Measured& m = r.measured;
  char output[32] = "-";
  if (writes_out) {
    std::snprintf(output, sizeof output, "%.1f KiB", static_cast<double>(m.output_bytes) / 1024);
  }
  std::printf("  %-18s %9.3f us %9.3f %10.3f %12s %10.1f MiB   %s\n", name,
              per_individual(m.seconds, facts) * 1e6,
              per_individual(static_cast<double>(m.reads), facts),
              per_individual(static_cast<double>(m.writes), facts), output,
              static_cast<double>(m.peak_kib) / 1024, r.repaired ? "yes" : "NO");
  if (!m.problem.empty() || !m.finished || m.exit_code != 0) {
    std::printf("  %-18s ended with code %d%s%s\n", "", m.exit_code, m.problem.empty() ? "" : ": ",
                m.problem.c_str());
  }
}

const char* verdict(bool met) {
  return met ? "met" : "MISSED";
}

bool print_ratios(const char* name, const ModeResult& r, const ModeResult& floor, double aim) {
  const double time = r.measured.seconds / floor.measured.seconds;
  const double calls = syscalls(r.measured) / syscalls(floor.measured);
  std::printf("  %-18s time %.2fx the floor (aim %.1fx: %s), system calls %.2fx\n", name, time, aim,
              verdict(time <= aim), calls);
  return time <= aim;
}

}  // namespace

bool print_report(const Results& results) {
  const DataSetFacts& f = results.facts;
  std::printf("vornel-bench: %d individuals, %d with notes, %d notes blocks; median of %d runs\n",
              f.individuals, f.with_notes, f.blocks, results.floor.runs);
  std::printf("  %-18s %12s %9s %10s %12s %14s   %s\n", "per individual", "wall time", "reads",
              "writes", "written out", "peak memory", "repair right");
  print_row("floor", results.floor, f, false);
  if (!results.redirected || !results.terminal) {
    std::printf("\nNo program at %s: the floor alone was measured.\n", results.program.c_str());
    return results.floor.repaired;
  }
  print_row("redirected", *results.redirected, f, true);
  print_row("terminal 80x25", *results.terminal, f, true);
  std::printf("\n");
  print_ratios("redirected", *results.redirected, results.floor, kRedirectedAim);
  print_ratios("terminal 80x25", *results.terminal, results.floor, kTerminalAim);
  const auto bytes = static_cast<double>(results.terminal->measured.output_bytes);
  std::printf("  %-18s %.1f KiB written to the terminal (aim under 64 KiB: %s)\n", "", bytes / 1024,
              verdict(bytes < kTerminalBytesAim));
  const long peak =
      std::max(results.redirected->measured.peak_kib, results.terminal->measured.peak_kib);
  std::printf("  %-18s %.1f MiB peak memory (aim under 8 MiB: %s)\n", "",
              static_cast<double>(peak) / 1024, verdict(static_cast<double>(peak) < kMemoryAimKib));
  std::printf(
      "\nTimes: the floor and the redirected run from start to end of the process; the\n"
      "terminal run from the Enter after the path to the closing prompt. Reads and writes\n"
      "are the read and write system calls the process made (/proc/PID/io). Written out:\n"
      "standard output when redirected, everything sent to the terminal otherwise. Peak\n"
      "memory is ru_maxrss of each process (this tool, which starts them, peaked at %.1f MiB).\n",
      static_cast<double>(results.own_peak_kib) / 1024);
  const auto good = [](const ModeResult& r) {
    return r.repaired && r.measured.finished && r.measured.exit_code == 0 &&
           r.measured.problem.empty();
  };
  return good(results.floor) && good(*results.redirected) && good(*results.terminal);
}

}  // namespace vornel::bench
