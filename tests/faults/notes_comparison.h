// NOTES2.DAT after a run that may have failed part way, held against its content before the
// run and the content a whole repair gives: every record must be one or the other, and the
// repaired ones must be the first of those a whole repair writes, in its order. Pure.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/dataset/layout.h"

namespace vornel::testing {

// A record the host took only the first bytes of (a short write).
struct PartlyWritten {
  int record;  // from 1
  std::size_t bytes;
};

struct NotesContents {
  const dataset::Bytes& before;
  const dataset::Bytes& repaired;
  // The records a whole repair writes, in the order it writes them (from 1).
  std::span<const int> write_order;
};

// What is wrong with the file after the run, one line per fault; empty when nothing is.
[[nodiscard]] std::vector<std::string> notes_faults(
    const NotesContents& expected, const dataset::Bytes& after,
    std::optional<PartlyWritten> partly_written = std::nullopt);

}  // namespace vornel::testing
