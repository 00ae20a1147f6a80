// The layout of the two files of a PAF data set, in one place: their names and file numbers,
// the record lengths, where the notes pointer, the block link and the notes text lie, the
// end-of-notes mark, and the width of the screen row that names broken chains; and the
// arithmetic on them: the data path and the files' names in it, block numbers, and how many
// individual records the pass visits. Every other file takes these numbers from here. Pure.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/text.h"

namespace vornel {

namespace paf {

inline constexpr std::string_view kNotesFileName = "NOTES2.DAT";
inline constexpr std::string_view kIndividualsFileName = "INDIV2.DAT";

inline constexpr std::int16_t kNotesFile = 1;
inline constexpr std::int16_t kIndividualsFile = 2;

// The record length that asks the record-file services for their own default: an input file
// has no records, so its record length does not matter.
inline constexpr std::int16_t kServicesDefaultRecordLength = -1;

// NOTES2.DAT: bytes 0 and 1 the block link, low byte first; 2 to 255 the notes text.
inline constexpr std::int16_t kNotesRecordLength = 256;
inline constexpr std::int16_t kLinkByteWidth = 1;
inline constexpr int kNotesTextLength = 254;

// INDIV2.DAT: bytes 0 to 89 not used here; 90 and 91 the notes pointer, low byte first.
inline constexpr std::int16_t kIndividualRecordLength = 92;
inline constexpr std::int16_t kNotesPointerOffset = 90;
inline constexpr std::int16_t kPointerByteWidth = 1;

// The end of an individual's notes: three NUL bytes in a row.
inline constexpr int kMarkLength = 3;

// The screen's width, which the row naming broken chains must fit.
inline constexpr std::size_t kScreenRowWidth = 80;

static_assert(2 * kLinkByteWidth + kNotesTextLength == kNotesRecordLength);
static_assert(kNotesPointerOffset + 2 * kPointerByteWidth == kIndividualRecordLength);

}  // namespace paf

// The data path: the drive and directory typed at the path prompt, made to end in a backslash.
// One backslash is appended unless the entry already ends in one; an empty entry becomes "\".
// Nothing else changes: blanks, letter case and slashes stay as typed.
[[nodiscard]] inline Text normalise_data_path(const Text& entry) {
  if (!entry.empty() && entry.back() == '\\') return entry;
  return entry + '\\';
}

// The name of a file of the data set: the data path followed by the file's own name.
[[nodiscard]] inline Text data_set_file_name(const Text& data_path, std::string_view file_name) {
  Text name = data_path;
  name += file_name;
  return name;
}

// Notes pointers and block links: two bytes, low byte first, read as a signed 16-bit block
// number. Stored values of 32768 and more are negative block numbers, which name no record.
[[nodiscard]] constexpr std::int16_t decode_block_number(std::uint8_t high, std::uint8_t low) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>((high << 8) | low));
}

// Notes block k is record k + 1 of the notes file (record 1 is its header record).
[[nodiscard]] constexpr std::int32_t notes_record_of(std::int16_t block) {
  return std::int32_t{block} + 1;
}

// How many individual records the pass visits: the length of INDIV2.DAT over 92. The division
// is made in double precision and the quotient kept in single precision, fraction included.
[[nodiscard]] inline float individual_count(std::int32_t individuals_file_length) {
  return static_cast<float>(static_cast<double>(individuals_file_length) /
                            static_cast<double>(paf::kIndividualRecordLength));
}

// The last record number r (a whole number) with r <= count; the pass visits records 2 to r.
// Counting the records with a whole number, not with a single-precision one that stops
// growing at 2 to the power 24, lets the loop end for every file size.
// A file length is below 2 to the power 31, so its count fits a record number.
[[nodiscard]] inline std::int32_t last_individual_record(float count) {
  const double whole = std::floor(static_cast<double>(count));
  return whole < 0 ? 0 : static_cast<std::int32_t>(whole);
}

// A notes block as read, looked at where it lies (a record buffer): its link to the next block
// of the chain and its text bytes, valid until the next read.
struct NotesBlockView {
  std::int16_t link = 0;
  std::string_view text;
};

}  // namespace vornel
