// The existence rule and the walk over the individuals, for the repair and the check alike.
#include "repair/data_set_walk.h"

#include "repair/data_path.h"
#include "repair/statements.h"

namespace vornel {

std::int32_t notes_file_length_for_input(RecordFiles& files, ErrorState& errors,
                                         const Text& data_path) {
  const Text name = data_set_file_name(data_path, paf::kNotesFileName);
  errors.begin_statement(statement::kExistenceOpen);
  files.open_file("I", paf::kNotesFile, name, paf::kServicesDefaultRecordLength);
  errors.begin_statement(statement::kExistenceRest);
  std::int32_t length = files.file_length(paf::kNotesFile);
  files.close_files({paf::kNotesFile});
  return length;
}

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
