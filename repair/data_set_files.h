// The two files of a PAF data set as this program sees them: NOTES2.DAT (file 1, 256-byte notes
// blocks) and INDIV2.DAT (file 2, 92-byte individual records, only ever read), their opens and
// the field views laid on their record buffers.
#pragma once

#include <cstdint>
#include <string_view>

#include "repair/data_set_layout.h"
#include "services/files/record_files.h"
#include "services/files/text_var.h"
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
