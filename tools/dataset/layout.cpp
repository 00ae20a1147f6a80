// Accessors for the records of a data set held in memory.
#include "tools/dataset/layout.h"

#include <algorithm>
#include <stdexcept>

#include "tools/dataset/names.h"

namespace vornel::dataset {

// Finds pointers, links and texts in the two byte vectors by offset and reads or writes them in
// place. A set starts with blank_data_set, which gives both files their full size; the setters
// never grow them, and a write past the end throws std::out_of_range. The readers instead take
// missing bytes as zero, so they also work on a file cut short. Values stay unsigned as stored,
// and block_number gives them their sign.
std::uint16_t read_u16(const Bytes& bytes, std::size_t offset) {
  const auto at = [&](std::size_t i) -> unsigned { return i < bytes.size() ? bytes[i] : 0U; };
  return static_cast<std::uint16_t>(at(offset) | (at(offset + 1) << 8));
}

void write_u16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
  bytes.at(offset) = static_cast<std::uint8_t>(value & 0xFF);
  bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

DataSet blank_data_set(int individuals, int blocks) {
  DataSet set;
  set.individuals = individuals_header(individuals);
  // The header takes record 0, hence the extra one: 300 individuals make 301 records, 27692 bytes.
  // The zero fill also leaves each notes pointer at 0, meaning no notes.
  set.individuals.resize(individual_offset(individuals + 1), 0);
  for (int rin = 1; rin <= individuals; ++rin) {
    const Bytes name = individual_name_bytes(rin);
    std::copy(name.begin(), name.end(),
              set.individuals.begin() + static_cast<std::ptrdiff_t>(individual_offset(rin)));
  }
  set.notes = notes_header(blocks);
  set.notes.resize(block_offset(blocks + 1), 0);
  return set;
}

std::uint16_t notes_pointer(const DataSet& set, int rin) {
  return read_u16(set.individuals, individual_offset(rin) + kPointerOffset);
}

void set_notes_pointer(DataSet& set, int rin, std::uint16_t stored) {
  write_u16(set.individuals, individual_offset(rin) + kPointerOffset, stored);
}

std::uint16_t block_link(const DataSet& set, int block) {
  return read_u16(set.notes, block_offset(block));
}

Bytes block_text(const DataSet& set, int block) {
  Bytes text(kTextSize, 0);
  const std::size_t start = block_offset(block) + kTextOffset;
  for (std::size_t i = 0; i < kTextSize && start + i < set.notes.size(); ++i) {
    text[i] = set.notes[start + i];
  }
  return text;
}

void set_block(DataSet& set, int block, std::uint16_t link, std::span<const std::uint8_t> text) {
  if (text.size() > kTextSize) throw std::invalid_argument("a block holds 254 text bytes");
  const std::size_t start = block_offset(block);
  write_u16(set.notes, start, link);
  for (std::size_t i = 0; i < kTextSize; ++i) {
    // Writing the NULs out clears what a longer earlier text left in the block.
    set.notes.at(start + kTextOffset + i) = i < text.size() ? text[i] : 0;
  }
}

void set_block(DataSet& set, int block, std::uint16_t link, std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  set_block(set, block, link, std::span<const std::uint8_t>(bytes, text.size()));
}

std::string filled_text(std::string_view head, std::string_view tail) {
  std::string bytes(head);
  // A long head is cut here to make room for the tail, which itself must fit in 254 bytes. A head
  // of 3 and a tail of 2 leave 249 bytes of 'x'.
  bytes.resize(kTextSize - tail.size(), 'x');
  bytes += tail;
  return bytes;
}

DataSet one_chain_set(const std::vector<std::pair<std::uint16_t, std::string>>& blocks) {
  DataSet set = blank_data_set(1, static_cast<int>(blocks.size()));
  set_notes_pointer(set, 1, 1);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    // Links are stored as given, so a case can hold a broken chain.
    set_block(set, static_cast<int>(i) + 1, blocks[i].first, blocks[i].second);
  }
  return set;
}

}  // namespace vornel::dataset
