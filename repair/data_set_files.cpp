// The field views and opens of the two data set files, and the walk over the individuals that
// the repair and the check share.
#include "repair/data_set_files.h"

#include "repair/data_set_layout.h"
#include "repair/run_sequence.h"
#include "services/files/record_channel.h"

namespace vornel::paf {

namespace {

// The byte a one-byte view holds (0 should the view have no bytes).
std::uint8_t byte_of(const TextVar& view) {
  std::string_view bytes = view.bytes();
  // The cast to an unsigned byte comes before the value is widened. Where char is signed, a byte
  // of 0x80 or more would otherwise turn negative and spoil the high bits of the block number.
  return bytes.empty() ? std::uint8_t{0} : static_cast<std::uint8_t>(bytes[0]);
}

}  // namespace

// The widths 1, 1 and 254 fill the 256-byte record in order, so the order of the list sets where
// each view lies.
void NotesBlockViews::define(RecordFiles& files, const Site& where) {
  files.define_field_views(
      kNotesFile,
      {{kLinkByteWidth, link_low}, {kLinkByteWidth, link_high}, {kNotesTextLength, text}}, where);
}

std::int16_t NotesBlockViews::block_link() const {
  return decode_block_number(byte_of(link_high), byte_of(link_low));
}

// The first view only takes up the 90 bytes before the pointer, which puts the other two on bytes
// 90 and 91.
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

std::int16_t notes_pointer_of(std::string_view individual_record) {
  if (individual_record.size() < static_cast<std::size_t>(kIndividualRecordLength)) return 0;
  const auto byte = [&](std::size_t at) {
    return static_cast<std::uint8_t>(individual_record[kNotesPointerOffset + at]);
  };
  // The low byte is stored first: bytes 0x2C 0x01 give 300, and 0x05 0x80 give -32763.
  return decode_block_number(byte(1), byte(0));
}

// The text returned is a view into the record passed in, so it lasts only as long as those bytes
// stay unchanged.
NotesBlockView notes_block_of(std::string_view notes_record) {
  if (notes_record.size() < static_cast<std::size_t>(kNotesRecordLength)) return {};
  const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(notes_record[at]); };
  return {decode_block_number(byte(1), byte(0)),
          notes_record.substr(2 * kLinkByteWidth, kNotesTextLength)};
}

void open_individuals_file(RecordFiles& files, const Text& data_path, const Site& where) {
  files.open_file("R", kIndividualsFile, data_set_file_name(data_path, kIndividualsFileName),
                  kIndividualRecordLength, where);
}

}  // namespace vornel::paf

namespace vornel {

void walk_individuals(RecordFiles& files, std::int32_t last_record, ChainGuard& guard,
                      NotesBlockReader& reader, ChainVisitor& visitor) {
  RecordChannel individuals(files, paf::kIndividualsFile);
  // Individuals begin at record 2, so record 8 is RIN 7; with last_record below 2 nothing is read.
  for (std::int32_t record = 2; record <= last_record; ++record) {
    visitor.reading_individual();
    const std::int16_t pointer = paf::notes_pointer_of(individuals.read(record));
    // Only zero means no notes. A negative pointer goes on to walk_notes_chain, and the visitor
    // gets its outcome.
    if (pointer == 0) continue;
    if (!visitor.chain_walked(record - 1, walk_notes_chain(guard, pointer, reader))) return;
  }
}

}  // namespace vornel
