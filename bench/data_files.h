// The benchmark's data set on disk: made once in a child process (so the benchmark itself stays
// small and the memory figures of the processes it starts are their own), put back before each
// run, and compared with the expected repair after it.
#pragma once

#include <string>

#include "tools/dataset/generate.h"

namespace vornel::bench {

struct DataSetFacts {
  int individuals = 0;
  int with_notes = 0;
  int blocks = 0;
};

// Writes the data set, a pristine copy and the expected repaired notes file into the folder.
// Throws std::runtime_error on failure.
[[nodiscard]] DataSetFacts make_data_set(const std::string& folder,
                                         const dataset::GenerateOptions& options);

// Puts both data set files back as they were made. Throws std::runtime_error on failure.
void reset_data_set(const std::string& folder);

// True when NOTES2.DAT is the expected repair and INDIV2.DAT is as it was made.
[[nodiscard]] bool repaired_as_expected(const std::string& folder);

}  // namespace vornel::bench
