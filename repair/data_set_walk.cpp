// The existence rule and the walk over the individuals, for the repair and the check alike.
#include "repair/data_set_walk.h"

#include "repair/data_path.h"
#include "repair/statements.h"
#include "services/files/record_channel.h"

namespace vornel {

void walk_individuals(RecordFiles& files, std::int32_t last_record, ChainGuard& guard,
                      NotesBlockReader& reader, ChainVisitor& visitor) {
  RecordChannel individuals(files, paf::kIndividualsFile);
  for (std::int32_t record = 2; record <= last_record; ++record) {
    visitor.reading_individual();
    const std::int16_t pointer = paf::notes_pointer_of(individuals.read(record));
    if (pointer == 0) continue;
    if (!visitor.chain_walked(record - 1, walk_notes_chain(guard, pointer, reader))) return;
  }
}

}  // namespace vornel
