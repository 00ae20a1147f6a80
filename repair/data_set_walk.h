// The skeleton that the repair and the check share: the existence rule for NOTES2.DAT, and the
// walk over the individual records in order, each chain followed to its end. What happens at
// each chain's end is the visitor's: the repair writes the block back, the check reports it.
#pragma once

#include <cstdint>

#include "repair/data_set_files.h"
#include "repair/notes_chain.h"
#include "services/files/record_files.h"
#include "services/runtime/error_state.h"

namespace vornel {

// NOTES2.DAT in the data path must open for input and hold more than one byte (its length
// comes from the existence check, repair/held_data_set.h).
[[nodiscard]] inline bool passes_existence_check(std::int32_t notes_length) {
  return notes_length > 1;
}

class ChainVisitor {
 public:
  virtual ~ChainVisitor() = default;
  // Before each individual record is read.
  virtual void reading_individual() {}
  // The chain of an individual with notes, walked to its end. False ends the walk over the
  // individuals there.
  [[nodiscard]] virtual bool chain_walked(std::int32_t rin, const ChainOutcome& chain) = 0;
};

// Reads the individual records 2 to last_record of INDIV2.DAT (RIN 1 on) and walks the chain
// of each that has notes, in order. The views must lie on file 2's record buffer.
void walk_individuals(RecordFiles& files, const paf::IndividualViews& individual,
                      std::int32_t last_record, ChainGuard& guard, NotesBlockReader& reader,
                      ChainVisitor& visitor);

}  // namespace vornel
