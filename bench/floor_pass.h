// The floor of the benchmark: the reads and writes a repair of the data set cannot do without,
// and nothing else (no screen, no checks beyond what keeps the loop finite).
#pragma once

#include <string>

namespace vornel::bench {

// Repairs the data set in the folder with one read of 92 bytes per individual, one read of
// 256 bytes per notes block visited and one write of 256 bytes per block repaired.
// Returns the process exit code: 0, or 1 when a file cannot be opened.
[[nodiscard]] int floor_pass(const std::string& folder);

}  // namespace vornel::bench
