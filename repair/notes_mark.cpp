// Finding the end-of-notes mark and repairing the block that holds it.
#include "repair/notes_mark.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace vornel {

namespace {

// True when the text has a NUL at the 1-based position.
bool nul_at(std::string_view text, int position) {
  auto index = static_cast<std::size_t>(position - 1);
  return index < text.size() && text[index] == '\0';
}

}  // namespace

int find_mark(std::string_view text) {
  // Jump from NUL to NUL (most text holds few) and look at the two bytes after each; a mark
  // must begin at position 252 at the latest, so it lies within the first 254 bytes.
  const std::string_view searched = text.substr(0, kLastMarkPosition + 2);
  const char* const begin = searched.data();
  const char* const end = begin + searched.size();
  for (const char* nul = begin; end - nul >= 3; ++nul) {
    nul = static_cast<const char*>(std::memchr(nul, '\0', static_cast<std::size_t>(end - nul)));
    if (nul == nullptr || end - nul < 3) return 0;
    if (nul[1] == '\0' && nul[2] == '\0') return static_cast<int>(nul - begin) + 1;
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
  Text repaired(kNotesTextLength, '\0');
  std::copy_n(text.begin(), std::min({kept, text.size(), repaired.size()}), repaired.begin());
  return repaired;
}

bool clear_from_mark(std::span<char> text, int mark_position) {
  const auto kept =
      std::min(static_cast<std::size_t>(mark_position > 0 ? mark_position - 1 : 0), text.size());
  const std::span<char> cleared = text.subspan(kept);
  static constexpr char kNuls[kNotesTextLength] = {};
  const bool changed = cleared.size() <= sizeof kNuls
                           ? std::memcmp(cleared.data(), kNuls, cleared.size()) != 0
                           : std::any_of(cleared.begin(), cleared.end(), [](char c) { return c; });
  std::memset(cleared.data(), 0, cleared.size());
  return changed;
}

}  // namespace vornel
