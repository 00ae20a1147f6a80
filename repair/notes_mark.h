// The end-of-notes mark (three NUL bytes in a row) in the 254-byte text of a notes block, the
// mark split over two blocks of a chain, and the text a block is repaired to. Text positions
// count from 1. Pure.
#pragma once

#include <span>
#include <string_view>

#include "repair/data_set_layout.h"
#include "services/text.h"

namespace vornel {

using paf::kNotesTextLength;
// The last text position at which a whole mark can begin.
inline constexpr int kLastMarkPosition = kNotesTextLength - paf::kMarkLength + 1;

// The leftmost position 1 to 252 at which three NULs begin; 0 when there is none.
[[nodiscard]] int find_mark(std::string_view text);

// The NULs that end a block without a mark and may be the start of a mark split with the next
// block: 2 when the last two bytes are NUL, 1 when only the last is, else 0.
[[nodiscard]] int trailing_nul_carry(std::string_view text);

struct BlockFinding {
  int mark_position = 0;  // where the text is cleared from; 0 when the block holds no mark
  int carry = 0;          // for the next block of the chain, when this one holds no mark
  friend bool operator==(const BlockFinding&, const BlockFinding&) = default;
};

// Examines one block's text, given the carry left by the block before it in the same chain.
// A mark split with the block before begins earlier than any mark inside this block, so it wins.
[[nodiscard]] BlockFinding examine_block(std::string_view text, int carry);

// The text's first mark_position - 1 bytes followed by NULs, 254 bytes in all.
[[nodiscard]] Text repaired_text(std::string_view text, int mark_position);
// The same repair made where the 254-byte text lies: its bytes from mark_position on become
// NULs. True when a byte changed.
bool clear_from_mark(std::span<char> text, int mark_position);

}  // namespace vornel
