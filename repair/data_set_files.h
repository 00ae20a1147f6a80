// The two files of a PAF data set as this program sees them: NOTES2.DAT (file 1, 256-byte notes
// blocks) and INDIV2.DAT (file 2, 92-byte individual records, only ever read), their opens and
// the field views laid on their record buffers; and the skeleton that the repair and the check
// share over them: the existence rule for NOTES2.DAT, and the walk over the individual records
// in order, each chain followed to its end. What happens at each chain's end is the visitor's:
// the repair writes the block back, the check reports it.
#pragma once

#include <cstdint>
#include <string_view>

#include "repair/data_set_layout.h"
#include "repair/notes_chain.h"
#include "services/files/record_files.h"
#include "services/files/text_var.h"
#include "services/runtime/error_state.h"
#include "services/text.h"

namespace vornel::paf {

// The views of a notes block: bytes 0 and 1 the block link (low byte first), 2 to 255 the text.
struct NotesBlockViews {
  TextVar link_low;
  TextVar link_high;
  TextVar text;

  void define(RecordFiles& files, const Site& where = Site::current());
  // The block link of the block last read.
  [[nodiscard]] std::int16_t block_link() const;
  // The block last read: its link and a copy of its text.
  // The link and the text of the block last read, looked at in the record buffer.
  [[nodiscard]] NotesBlockView last_read() const { return {block_link(), text.bytes()}; }
};

// The views of an individual record: bytes 0 to 89 unused, 90 and 91 the notes pointer.
struct IndividualViews {
  TextVar unused;
  TextVar pointer_low;
  TextVar pointer_high;

  void define(RecordFiles& files, const Site& where = Site::current());
  // The notes pointer of the individual record last read; 0 when the individual has no notes.
  [[nodiscard]] std::int16_t notes_pointer() const;
};

// The same fields decoded straight from a record's bytes where they lie, for the loops that
// read a record per individual: the notes pointer of an individual record, and the link and
// text of a notes block. A record shorter than its file's record length has none of them (0,
// or an empty text).
[[nodiscard]] std::int16_t notes_pointer_of(std::string_view individual_record);
[[nodiscard]] NotesBlockView notes_block_of(std::string_view notes_record);

// Opens INDIV2.DAT in the data path for random access (a missing one is created empty).
void open_individuals_file(RecordFiles& files, const Text& data_path,
                           const Site& where = Site::current());

}  // namespace vornel::paf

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
// of each that has notes, in order. Each record's notes pointer is decoded where the record
// lies, in file 2's record buffer.
void walk_individuals(RecordFiles& files, std::int32_t last_record, ChainGuard& guard,
                      NotesBlockReader& reader, ChainVisitor& visitor);

}  // namespace vornel
