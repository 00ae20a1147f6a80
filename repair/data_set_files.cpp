// The field views and opens of the two data set files.
#include "repair/data_set_files.h"

#include "repair/data_set_layout.h"

namespace vornel::paf {

namespace {

// The byte a one-byte view holds (0 should the view have no bytes).
std::uint8_t byte_of(const TextVar& view) {
  std::string_view bytes = view.bytes();
  return bytes.empty() ? std::uint8_t{0} : static_cast<std::uint8_t>(bytes[0]);
}

}  // namespace

void NotesBlockViews::define(RecordFiles& files, const Site& where) {
  files.define_field_views(
      kNotesFile,
      {{kLinkByteWidth, link_low}, {kLinkByteWidth, link_high}, {kNotesTextLength, text}}, where);
}

std::int16_t NotesBlockViews::block_link() const {
  return decode_block_number(byte_of(link_high), byte_of(link_low));
}

void IndividualViews::define(RecordFiles& files, const Site& where) {
  files.define_field_views(kIndividualsFile,
                           {{kNotesPointerOffset, unused},
                            {kPointerByteWidth, pointer_low},
                            {kPointerByteWidth, pointer_high}},
                           where);
}

std::int16_t IndividualViews::notes_pointer() const {
  return decode_block_number(byte_of(pointer_high), byte_of(pointer_low));
}

void open_individuals_file(RecordFiles& files, const Text& data_path, const Site& where) {
  files.open_file("R", kIndividualsFile, data_set_file_name(data_path, kIndividualsFileName),
                  kIndividualRecordLength, where);
}

}  // namespace vornel::paf
