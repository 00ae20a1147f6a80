// The large data set of the crash tests, made once per test program: 50,000 individuals whose
// notes fill every block a pointer can reach, with what a whole repair makes of it.
#pragma once

#include <string>
#include <vector>

#include "tools/dataset/expected_repair.h"
#include "tools/dataset/layout.h"

namespace vornel::testing {

struct LargeSet {
  dataset::DataSet set;
  dataset::RepairResult repaired;
  std::vector<int> write_order;  // the records a whole repair writes, in its order
  // What the progress screen of a whole repair prints, from "**** STANDBY ****" to the end.
  std::string progress;
};

[[nodiscard]] const LargeSet& large_set();

}  // namespace vornel::testing
