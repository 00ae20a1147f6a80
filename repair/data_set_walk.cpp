// The existence rule and the walk over the individuals, for the repair and the check alike.
#include "repair/data_set_walk.h"

#include "repair/data_set_layout.h"
#include "repair/statements.h"

namespace vornel {

void walk_individuals(RecordFiles& files, const paf::IndividualViews& individual,
                      std::int32_t last_record, ChainGuard& guard, NotesBlockReader& reader,
                      ChainVisitor& visitor) {
  for (std::int32_t record = 2; record <= last_record; ++record) {
    visitor.reading_individual();
    files.read_record(paf::kIndividualsFile, record);
    const std::int16_t pointer = individual.notes_pointer();
    if (pointer == 0) continue;
    if (!visitor.chain_walked(record - 1, walk_notes_chain(guard, pointer, reader))) return;
  }
}

}  // namespace vornel
