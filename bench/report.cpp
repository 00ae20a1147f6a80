// Formatting the benchmark's figures.
#include "bench/report.h"

#include <cstdio>

namespace vornel::bench {
namespace {

// A ratio: the repair beside 20,000 entries may take at most 1.5 times as long as the one beside
// 10.
constexpr double kCrowdedFolderAim = 1.5;
constexpr double kBannerAimSeconds = 0.001;  // the start within a millisecond of the floor's
// In bytes, while the memory aim below is in KiB, the unit of ru_maxrss on Linux.
constexpr double kTerminalBytesAim = 64 * 1024;
constexpr double kMemoryAimKib = 8 * 1024;

// Gives 0 for an empty data set instead of dividing by zero.
double per_individual(double value, const DataSetFacts& facts) {
  return facts.individuals > 0 ? value / facts.individuals : 0;
}

double syscalls(const Measured& m) {
  return static_cast<double>(m.reads + m.writes);
}

// The column widths must match the heading line in print_report. A run of 0.2 s over 200,000
// individuals prints as 1.000 us. The floor's rows pass false for writes_out and show a dash.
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
  // A second line appears only for a run that went wrong, for example code 137 with the reason
  // after a colon.
  if (!m.problem.empty() || !m.finished || m.exit_code != 0) {
    std::printf("  %-18s ended with code %d%s%s\n", "", m.exit_code, m.problem.empty() ? "" : ": ",
                m.problem.c_str());
  }
}

const char* verdict(bool met) {
  return met ? "met" : "MISSED";
}

// Only the time is judged; the system call ratio is for information. The comparison uses the
// unrounded ratio, so 1.054 against an aim of 1.05 prints as 1.05x and still counts as missed.
bool print_ratios(const char* name, const ModeResult& r, const ModeResult& floor, double aim) {
  const double time = r.measured.seconds / floor.measured.seconds;
  const double calls = syscalls(r.measured) / syscalls(floor.measured);
  std::printf("  %-18s time %.2fx the floor (aim %.2fx: %s), system calls %.2fx\n", name, time, aim,
              verdict(time <= aim), calls);
  return time <= aim;
}

}  // namespace

// The result tells whether the runs ended properly and repaired the data as expected. Missed aims
// are printed but do not change it, since times depend on the machine.
bool print_report(const Results& results) {
  const DataSetFacts& f = results.facts;
  std::printf("\n%s: %d individuals, %d with notes, %d notes blocks; median of %d runs\n",
              results.title, f.individuals, f.with_notes, f.blocks, results.floor.runs);
  std::printf("  %-18s %12s %9s %10s %12s %14s   %s\n", "per individual", "wall time", "reads",
              "writes", "written out", "peak memory", "repair right");
  print_row("floor", results.floor, f, false);
  // measure_set fills these two only when the program could be run. Without them there are no
  // ratios to print, and the floor's repair alone decides the result.
  if (!results.redirected || !results.terminal) {
    std::printf("\nNo program at %s: the floor alone was measured.\n", results.program.c_str());
    return results.floor.repaired;
  }
  print_row("redirected", *results.redirected, f, true);
  print_row("terminal 80x25", *results.terminal, f, true);
  if (results.floor_again) print_row("floor again", *results.floor_again, f, false);
  std::printf("\n");
  // Both ratios use the first floor, and their return values are dropped on purpose of the rule
  // above: a missed aim is no failure.
  print_ratios("redirected", *results.redirected, results.floor, results.redirected_aim);
  print_ratios("terminal 80x25", *results.terminal, results.floor, results.terminal_aim);
  if (results.floor_again) {
    // Both sides are the same work, so the distance from 1 is noise: at 1.03, a program ratio of
    // 1.02 says nothing.
    const double again = results.floor_again->measured.seconds / results.floor.measured.seconds;
    std::printf(
        "  %-18s time %.2fx the floor: the same runs measured twice, as far as\n"
        "  %-18s chance alone moves a ratio on this machine now\n",
        "floor again", again, "");
  }
  const auto bytes = static_cast<double>(results.terminal->measured.output_bytes);
  // The aim is strict: exactly 65,536 bytes is a miss.
  std::printf("  %-18s %.1f KiB written to the terminal (aim under 64 KiB: %s)\n", "", bytes / 1024,
              verdict(bytes < kTerminalBytesAim));
  // The larger peak of the two program runs is judged; the floor's memory does not count.
  const long peak =
      std::max(results.redirected->measured.peak_kib, results.terminal->measured.peak_kib);
  std::printf("  %-18s %.1f MiB peak memory (aim under 8 MiB: %s)\n", "",
              static_cast<double>(peak) / 1024, verdict(static_cast<double>(peak) < kMemoryAimKib));
  // The repair alone is not enough: a program that wrote the right bytes and then crashed or
  // returned a nonzero code still fails.
  const auto good = [](const ModeResult& r) {
    return r.repaired && r.measured.finished && r.measured.exit_code == 0 &&
           r.measured.problem.empty();
  };
  return good(results.floor) && good(*results.redirected) && good(*results.terminal) &&
         (!results.floor_again || good(*results.floor_again));
}

// The banner is judged by the difference from its floor, not by the ratio: 2.3 ms against 1.5 ms
// is 0.8 ms more and meets the aim, although it is 1.53 times as long. As in print_report, the
// verdicts do not affect the result.
bool print_start_report(const StartResults& r) {
  const double banner = r.banner.measured.seconds;
  const double floor = r.banner_floor.measured.seconds;
  std::printf("\nThe start and the folder around the data set; median of %d runs\n", r.banner.runs);
  std::printf("  %-18s %.2f ms, the floor %.2f ms: %.2fx, %.2f ms more (aim 1 ms more: %s)\n",
              "banner shown", banner * 1e3, floor * 1e3, banner / floor, (banner - floor) * 1e3,
              verdict(banner - floor <= kBannerAimSeconds));
  const double many = r.beside_many.measured.seconds;
  const double few = r.beside_few.measured.seconds;
  std::printf("  %-18s %.2f ms, beside 10 entries %.2f ms: %.2fx (aim %.2fx: %s)\n",
              "beside 20,000", many * 1e3, few * 1e3, many / few, kCrowdedFolderAim,
              verdict(many / few <= kCrowdedFolderAim));
  bool good = true;
  // All four runs are checked without stopping at the first bad one, so each gets its own line.
  for (const ModeResult* run : {&r.banner_floor, &r.banner, &r.beside_few, &r.beside_many}) {
    if (!run->measured.problem.empty() || !run->measured.finished) {
      std::printf("  %-18s a run ended badly: %s\n", "", run->measured.problem.c_str());
      good = false;
    }
  }
  // Only these two runs repair anything; the banner runs are ended before they reach a data set.
  if (!r.beside_few.repaired || !r.beside_many.repaired) {
    std::printf("  %-18s a repair beside the other entries was not the expected one\n", "");
    good = false;
  }
  return good;
}

// The tool's own peak is printed because a child shares its memory image between fork and exec, so
// a large tool could raise the peaks reported for the programs it starts. The text is a printf
// format with one argument, so a literal percent sign in it must be doubled.
void print_explanation(long own_peak_kib) {
  std::printf(
      "\nTimes: the floor and the redirected run from start to end of the process; the\n"
      "terminal run from the Enter after the path to the closing prompt; the banner from\n"
      "the start of the process to the banner's prompt on the terminal. The floor makes the\n"
      "reads and writes of the repair and the one fdatasync; the banner's floor writes the\n"
      "prompt. The modes take turns, round after round, the floor again last: a ratio\n"
      "within the floor again's distance from 1 is within what chance alone gives. Reads\n"
      "and writes are the read and write system calls the process made\n"
      "(/proc/PID/io). Written out: standard output when redirected, everything sent to the\n"
      "terminal otherwise. Peak memory is ru_maxrss of each process (this tool, which starts\n"
      "them, peaked at %.1f MiB).\n",
      static_cast<double>(own_peak_kib) / 1024);
}

}  // namespace vornel::bench
