// The benchmark's table: each mode beside the floor, the ratios, and the aims met or missed.
#pragma once

#include <optional>
#include <string>

#include "bench/data_files.h"
#include "bench/measure.h"

namespace vornel::bench {

struct ModeResult {
  Measured measured;      // the run with the median time
  bool repaired = false;  // the files after that run are the expected repair
  int runs = 0;
};

struct Results {
  const char* title = "";  // which data set
  double redirected_aim = 0;
  double terminal_aim = 0;
  DataSetFacts facts;
  ModeResult floor;
  // The floor again, last in each round: how far two measurements of the same runs differ on
  // the machine as it is, beside which the program's ratios are read.
  std::optional<ModeResult> floor_again;
  std::optional<ModeResult> redirected;  // absent when there is no program to run
  std::optional<ModeResult> terminal;
  std::string program;
  long own_peak_kib = 0;  // the benchmark's own peak memory when it started the runs
};

// The start and the folder around the data set, each beside its floor.
struct StartResults {
  ModeResult banner_floor;  // a bare program that shows the banner's prompt
  ModeResult banner;        // the program, from its start to the banner on the terminal
  ModeResult beside_few;    // the family-sized set redirected, in a folder of 10 entries
  ModeResult beside_many;   // the same, in a folder of 20,000 entries
};

// Prints the table to standard output; returns false when a run failed or a repair was wrong.
[[nodiscard]] bool print_report(const Results& results);
[[nodiscard]] bool print_start_report(const StartResults& results);
// The notes under the tables: what each figure times.
void print_explanation(long own_peak_kib);

}  // namespace vornel::bench
