// Long script lines: the program given one path line of 1, 4 and 16 MB on its redirected
// input, which it must read in time and memory that grow no faster than the line (each byte
// looked at once, at most what the entry can hold kept). The line is refused (status 2).
#pragma once

#include <string>

namespace vornel::bench {

// Measures each line length and prints its table; false when a run did not end as refused.
[[nodiscard]] bool measure_long_lines(const std::string& program, const std::string& scratch);

}  // namespace vornel::bench
