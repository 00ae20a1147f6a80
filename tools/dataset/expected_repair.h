// An independent model of the repair pass, kept small enough to check by eye: it computes the
// NOTES2.DAT a correct run leaves behind, so tests and the benchmark can compare bytes.
#pragma once

#include <vector>

#include "tools/dataset/layout.h"

namespace vornel::dataset {

struct RepairResult {
  Bytes notes;                 // NOTES2.DAT after the run
  std::vector<int> repaired;   // RINs whose last block was written back, in the order visited
  std::vector<int> unchanged;  // RINs whose chain breaks off before its end: nothing written
  int fatal_rin = 0;           // RIN at which a pointer or link of 32768 or more ends the run
};

// The rule: for each individual with notes, follow the chain and count the NULs in a row along
// its text; the third one ends the notes. The block holding it is written back with every text
// byte from the first of those NULs (or from its own start) set to NUL. A link of 0, a block wholly
// beyond the end of the file or one already met in the same chain breaks the chain off.
[[nodiscard]] RepairResult expected_repair(const DataSet& set);

}  // namespace vornel::dataset
