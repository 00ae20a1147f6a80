// The walk of one notes chain, from the block its notes pointer names to the block that holds
// the end-of-notes mark: the one walk that both the repair and the check make. Where the
// blocks come from is the caller's; the walk decides which block comes next and where it ends.
// Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "repair/chain_guard.h"
#include "repair/data_set_layout.h"
#include "services/text.h"

namespace vornel {

class NotesBlockReader {
 public:
  virtual ~NotesBlockReader() = default;
  // The block; nullopt when the read refuses its number (a negative one names no record).
  // The view is looked at only until the next read.
  [[nodiscard]] virtual std::optional<NotesBlockView> read(std::int16_t block) = 0;
};

enum class ChainEnd {
  kMark,        // the block holds the end of the notes: it is the one a repair writes back
  kBroken,      // the chain breaks off before its end: nothing is written for it
  kOutOfRange,  // the read refused a negative block number
};

struct ChainOutcome {
  ChainEnd end = ChainEnd::kMark;
  std::int16_t block = 0;              // the block with the mark, or the one not read
  std::int16_t previous = 0;           // the block whose link named it; 0 for the notes pointer
  ChainBreak why = ChainBreak::kNone;  // for a broken chain
  // With the mark: the block's text as read, where the reader left it (valid until its next
  // read).
  std::string_view text = {};
  int mark_position = 0;  // with the mark: where its text is cleared from
};

// Walks the chain that starts at first_block (not 0). The walk forgets the blocks of the
// chains before: a block visited there may be visited again.
[[nodiscard]] ChainOutcome walk_notes_chain(ChainGuard& guard, std::int16_t first_block,
                                            NotesBlockReader& reader);

}  // namespace vornel
