// Record files: field views laid on a file's record buffer, and set field.
#include <cstddef>

#include "services/files/record_files.h"
#include "services/files/record_files_impl.h"
#include "services/runtime/run_error.h"

namespace vornel {

// Each call lays its fields from the start of the buffer, so separate calls can give overlapping
// views of one record. With a record length of 20, widths 8 and 10 start at 0 and 8; a further
// width of 4 exceeds the remaining 2 and raises the overflow, after the first two are already
// laid.
void RecordFiles::define_field_views(std::int16_t number, std::initializer_list<FieldSpec> fields,
                                     const Site& where) {
  impl_->errors.note_operation(where);
  OpenFile* file = impl_->find(number);
  if (file == nullptr || file->mode != FileMode::kRandom) raise_error(error::kBadFileMode);
  std::size_t offset = 0;
  std::size_t remaining = static_cast<std::size_t>(file->record_length);
  for (const FieldSpec& field : fields) {
    // Tested before the cast, which would turn a negative width into a huge one.
    if (field.width < 0) raise_error(error::kIllegalFunctionCall);
    auto width = static_cast<std::size_t>(field.width);
    if (width > remaining) raise_error(error::kFieldOverflow);
    if (width == 0) {
      field.variable = Text();
    } else {
      field.variable.lay_on(file->buffer, offset, width);
    }
    offset += width;
    remaining -= width;
  }
}

void RecordFiles::set_field(const Text& text, TextVar& view, const Site& where) {
  impl_->errors.note_operation(where);
  view.store_left_justified(text);
}

}  // namespace vornel
