// Following a notes chain block by block, with the carry of a mark split over two blocks.
#include "repair/notes_chain.h"

#include <utility>

#include "repair/notes_mark.h"

namespace vornel {

ChainOutcome walk_notes_chain(ChainGuard& guard, std::int16_t first_block,
                              NotesBlockReader& reader) {
  guard.start();
  std::int16_t block = first_block;
  std::int16_t previous = 0;
  int carry = 0;
  for (;;) {
    if (ChainBreak why = guard.admit(block); why != ChainBreak::kNone) {
      return {.end = ChainEnd::kBroken, .block = block, .previous = previous, .why = why};
    }
    std::optional<NotesBlockView> read = reader.read(block);
    if (!read) return {.end = ChainEnd::kOutOfRange, .block = block, .previous = previous};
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
