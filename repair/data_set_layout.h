// The layout of the two files of a PAF data set, in one place: their names and file numbers,
// the record lengths, where the notes pointer, the block link and the notes text lie, the
// end-of-notes mark, and the width of the screen row that names broken chains. Every other
// file takes these numbers from here. Pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>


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

// A notes block as read, looked at where it lies (a record buffer): its link to the next block
// of the chain and its text bytes, valid until the next read.
struct NotesBlockView {
  std::int16_t link = 0;
  std::string_view text;
};

}  // namespace vornel
