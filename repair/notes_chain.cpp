// Following a notes chain block by block, with the carry of a mark split over two blocks, and
// the guard's test of each block the walk is about to read.
#include "repair/notes_chain.h"

#include <cstddef>
#include <utility>

#include "repair/notes_mark.h"

namespace vornel {

// Walks one notes chain by alternating two steps: the guard admits a block number, then the reader
// fetches that block and its text is searched for the mark. The carry passes from block to block,
// and the guard's visited set lasts until the next start().
ChainGuard::ChainGuard(std::int32_t notes_file_length) : notes_file_length_(notes_file_length) {}

void ChainGuard::start() {
  for (std::int16_t block : touched_) visited_.reset(static_cast<std::size_t>(block));
  touched_.clear();
}

ChainBreak ChainGuard::admit(std::int16_t block) {
  // Must come before the cast below, where a negative number would become a huge bitset index.
  if (block < 0) return ChainBreak::kNone;
  if (block == 0) return ChainBreak::kLinkZero;
  std::int64_t record_start = (std::int64_t{notes_record_of(block)} - 1) * paf::kNotesRecordLength;
  // Only the block's start is compared, so one cut short by the end of the file is still admitted.
  if (record_start >= notes_file_length_) return ChainBreak::kBeyondEnd;
  auto index = static_cast<std::size_t>(block);
  if (visited_.test(index)) return ChainBreak::kLoop;
  visited_.set(index);
  touched_.push_back(block);
  return ChainBreak::kNone;
}

ChainOutcome walk_notes_chain(ChainGuard& guard, std::int16_t first_block,
                              NotesBlockReader& reader) {
  guard.start();
  std::int16_t block = first_block;
  std::int16_t previous = 0;
  int carry = 0;
  // Ends because no block from 1 to 32767 is admitted twice.
  for (;;) {
    if (ChainBreak why = guard.admit(block); why != ChainBreak::kNone) {
      return {.end = ChainEnd::kBroken, .block = block, .previous = previous, .why = why};
    }
    std::optional<NotesBlockView> read = reader.read(block);
    if (!read) return {.end = ChainEnd::kOutOfRange, .block = block, .previous = previous};
    // After a block ending in two NULs, carry is 2; a NUL opening this one gives mark_position 2,
    // keeping just that byte.
    BlockFinding finding = examine_block(read->text, carry);
    if (finding.mark_position > 0) {
      return {.end = ChainEnd::kMark,
              .block = block,
              .previous = previous,
              .text = read->text,
              .mark_position = finding.mark_position};
    }
    carry = finding.carry;
    previous = block;
    block = read->link;
  }
}

}  // namespace vornel
