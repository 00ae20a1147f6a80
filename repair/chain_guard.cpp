// The walk's test of each block it is about to read.
#include "repair/chain_guard.h"

#include <cstddef>

#include "repair/block_number.h"
#include "repair/data_set_layout.h"

namespace vornel {

// Marks every block it admits, so that a chain coming back to one is stopped. start() must run
// between chains, or a block that two chains share would pass for a loop.
ChainGuard::ChainGuard(std::int32_t notes_file_length) : notes_file_length_(notes_file_length) {}

void ChainGuard::start() {
  for (std::int16_t block : touched_) visited_.reset(static_cast<std::size_t>(block));
  touched_.clear();
}

ChainBreak ChainGuard::admit(std::int16_t block) {
  if (block < 0) return ChainBreak::kNone;
  if (block == 0) return ChainBreak::kLinkZero;
  // Only the record's start is tested, so a last block held in part is still admitted.
  std::int64_t record_start = (std::int64_t{notes_record_of(block)} - 1) * paf::kNotesRecordLength;
  if (record_start >= notes_file_length_) return ChainBreak::kBeyondEnd;
  auto index = static_cast<std::size_t>(block);
  if (visited_.test(index)) return ChainBreak::kLoop;
  visited_.set(index);
  touched_.push_back(block);
  return ChainBreak::kNone;
}

}  // namespace vornel
