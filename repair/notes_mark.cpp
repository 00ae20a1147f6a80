// Finding the end-of-notes mark and repairing the block that holds it.
#include "repair/notes_mark.h"

#include <cstddef>

namespace vornel {

namespace {

// True when the text has a NUL at the 1-based position.
bool nul_at(std::string_view text, int position) {
  auto index = static_cast<std::size_t>(position - 1);
  return index < text.size() && text[index] == '\0';
}

}  // namespace

int find_mark(std::string_view text) {
  for (int position = 1; position <= kLastMarkPosition; ++position) {
    if (nul_at(text, position) && nul_at(text, position + 1) && nul_at(text, position + 2)) {
      return position;
    }
  }
  return 0;
}

int trailing_nul_carry(std::string_view text) {
  if (nul_at(text, kNotesTextLength - 1) && nul_at(text, kNotesTextLength)) return 2;
  if (nul_at(text, kNotesTextLength)) return 1;
  return 0;
}

BlockFinding examine_block(std::string_view text, int carry) {
  // Two NULs ended the block before: one more here completes the mark.
  if (carry == 2 && nul_at(text, 1)) return {2, 0};
  // One NUL ended the block before: two more here complete the mark.
  if (carry == 1 && nul_at(text, 1) && nul_at(text, 2)) return {3, 0};
  if (int mark = find_mark(text); mark > 0) return {mark, 0};
  return {0, trailing_nul_carry(text)};
}

Text repaired_text(std::string_view text, int mark_position) {
  auto kept = static_cast<std::size_t>(mark_position > 0 ? mark_position - 1 : 0);
  Text repaired{text.substr(0, kept)};
  repaired.resize(kNotesTextLength, '\0');
  return repaired;
}

}  // namespace vornel
