// The byte layout of INDIV2.DAT and NOTES2.DAT as the generator builds them: record sizes, where
// the notes pointer and the block link stand, and small accessors that read and write them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vornel::dataset {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kIndividualSize = 92;
inline constexpr std::size_t kPointerOffset = 90;  // notes pointer, low byte first
inline constexpr std::size_t kNameSize = 90;       // bytes 0..89, which the repair never touches
inline constexpr std::size_t kBlockSize = 256;
inline constexpr std::size_t kTextOffset = 2;  // bytes 0 and 1 are the block link
inline constexpr std::size_t kTextSize = 254;
inline constexpr int kHighestBlock = 32767;  // the highest block a pointer or link can name

// Both files of a data set, byte for byte.
struct DataSet {
  Bytes individuals;  // INDIV2.DAT: header record, then RIN 1, 2, ...
  Bytes notes;        // NOTES2.DAT: header record, then block 1, 2, ...
};

// Record n+1 holds RIN n, and record k+1 holds block k, so both start at n times the size.
[[nodiscard]] constexpr std::size_t individual_offset(int rin) {
  return static_cast<std::size_t>(rin) * kIndividualSize;
}
[[nodiscard]] constexpr std::size_t block_offset(int block) {
  return static_cast<std::size_t>(block) * kBlockSize;
}

// A stored two-byte value read as a signed 16-bit block number: 32768 and up are negative.
[[nodiscard]] constexpr int block_number(std::uint16_t stored) {
  return stored < 0x8000 ? stored : stored - 0x10000;
}

// Two bytes at an offset, low byte first; bytes past the end read as zero.
[[nodiscard]] std::uint16_t read_u16(const Bytes& bytes, std::size_t offset);
void write_u16(Bytes& bytes, std::size_t offset, std::uint16_t value);

// A data set with both header records, the given number of individuals, each with name bytes
// and no notes, and the given number of notes blocks, each empty.
[[nodiscard]] DataSet blank_data_set(int individuals, int blocks);

[[nodiscard]] std::uint16_t notes_pointer(const DataSet& set, int rin);
void set_notes_pointer(DataSet& set, int rin, std::uint16_t stored);

[[nodiscard]] std::uint16_t block_link(const DataSet& set, int block);
[[nodiscard]] Bytes block_text(const DataSet& set, int block);

// Sets a block's link and text; a text shorter than 254 bytes is padded with NULs.
void set_block(DataSet& set, int block, std::uint16_t link, std::span<const std::uint8_t> text);
void set_block(DataSet& set, int block, std::uint16_t link, std::string_view text);

// Hand-made cases for tests. A 254-byte text: the head, 'x' up to the tail, then the tail.
[[nodiscard]] std::string filled_text(std::string_view head, std::string_view tail = {});
// RIN 1 with a chain of the given blocks (link, text), starting at block 1.
[[nodiscard]] DataSet one_chain_set(
    const std::vector<std::pair<std::uint16_t, std::string>>& blocks);

}  // namespace vornel::dataset
