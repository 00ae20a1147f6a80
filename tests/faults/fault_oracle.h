// What a whole run must come to when one host call of a clean run's log fails: carry on as if
// nothing had happened, go to the not-found screen and on from there after R, or end with the
// "No RESUME" report. Worked out from the log and the tests' own list of errno readings alone.
// Pure.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/fault_injecting_host.h"

namespace vornel::testing {

enum class Expected {
  kAsClean,            // the failure is got round: the run is the clean run
  kNotFoundThenClean,  // the not-found screen, then (after R and the path) the clean run
  kNoResume,           // the run ends with the "No RESUME" report
};

// A planned fault: an errno, or 0 for a transfer that moves only part of its bytes.
struct PlannedFault {
  std::size_t at;  // position of the failing call in the clean run's log
  int error;
};

// Whether the call at this position of a clean run's log belongs to the existence check's
// input open of the notes file: everything up to its first status call (the lookup, the open
// and the test of what was opened).
[[nodiscard]] bool in_input_open(const std::vector<LoggedCall>& clean_log, std::size_t at);

// How the names the program looks up compare with the entries on the host: a folder that
// cannot be listed is got round by trying the name as typed, which finds only an entry spelled
// exactly so.
struct Naming {
  std::string data_folder;     // its host path
  bool folder_typed_as_named;  // the data folder is typed as the host spells it
  bool files_typed_as_named;   // NOTES2.DAT and INDIV2.DAT are spelled so on the host
};

[[nodiscard]] Expected expected_outcome(const std::vector<LoggedCall>& clean_log,
                                        const PlannedFault& fault, const Naming& naming);

}  // namespace vornel::testing
