// The walk of one notes chain, from the block its notes pointer names to the block that holds
// the end-of-notes mark: the one walk that both the repair and the check make. Where the
// blocks come from is the caller's; the walk decides which block comes next and where it ends.
// Its guard says which blocks it may read: a chain is broken where it links to block 0 (the
// notes file's header record), where it leads to a block that lies wholly beyond the end of
// the notes file, and where it comes back to a block it has already visited: the walk stops
// there and nothing is written for that individual. Pure.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "repair/data_set_layout.h"
#include "services/text.h"

namespace vornel {

// Why a chain is broken at a block, or kNone when the walk may read it.
enum class ChainBreak {
  kNone,
  kLinkZero,   // block 0 is the notes file's header record, not a notes block
  kBeyondEnd,  // the block lies wholly beyond the end of the notes file
  kLoop,       // the block was visited before in this walk
};

class ChainGuard {
 public:
  // notes_file_length: the length of the notes file in bytes when the pass began.
  explicit ChainGuard(std::int32_t notes_file_length);

  // Begins the walk of the next chain: no block has been visited in it yet.
  void start();

  // kNone when the walk may read the block, which it then counts as visited; otherwise why the
  // chain is broken here. A negative block number is left to the read, which refuses it.
  [[nodiscard]] ChainBreak admit(std::int16_t block);

 private:
  std::int32_t notes_file_length_;
  std::bitset<32768> visited_;
  // The blocks marked in this walk, so that starting the next walk clears only those.
  std::vector<std::int16_t> touched_;
};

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
