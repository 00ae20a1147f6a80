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
  DataSetFacts facts;
  ModeResult floor;
  std::optional<ModeResult> redirected;  // absent when there is no program to run
  std::optional<ModeResult> terminal;
  std::string program;
  long own_peak_kib = 0;  // the benchmark's own peak memory when it started the runs
};

// Prints the table to standard output; returns false when a run failed or a repair was wrong.
[[nodiscard]] bool print_report(const Results& results);

}  // namespace vornel::bench
