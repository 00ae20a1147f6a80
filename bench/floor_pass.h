// The floor of the benchmark: the reads and writes a repair of the data set cannot do without,
// and nothing else (no screen, no checks beyond what keeps the loop finite).
#pragma once

#include <string>

namespace vornel::bench {

// Repairs the data set in the folder with one read of 92 bytes per individual, one read of
// 256 bytes per notes block visited, one write of 256 bytes per block repaired and one
// fdatasync of the notes file at the end.
// Returns the process exit code: 0, or 1 when a file cannot be opened.
[[nodiscard]] int floor_pass(const std::string& folder);

// The floor of the start on a terminal: writes the banner's key prompt and waits for a key.
[[nodiscard]] int floor_banner();

}  // namespace vornel::bench
