// Notes texts for generated chains.
#include "tools/dataset/notes_text.h"

#include <array>
#include <string_view>

namespace vornel::dataset {
namespace {

constexpr std::array<std::string_view, 24> kWords = {
    "born",      "in",     "the",    "parish", "of",      "baptised",   "married", "at",
    "church",    "farmer", "census", "lists",  "him",     "her",        "as",      "widow",
    "emigrated", "to",     "buried", "record", "caf\x82", "M\x81nster", "1871",    "source:"};

// Words, blanks and the odd line end: never a NUL.
void fill_words(Random& random, Bytes& text, std::size_t begin, std::size_t end) {
  std::size_t at = begin;
  while (at < end) {
    if (random.chance(8)) {
      for (const std::uint8_t byte : {std::uint8_t{13}, std::uint8_t{10}}) {
        if (at < end) text[at++] = byte;
      }
      continue;
    }
    const std::string_view word = kWords[static_cast<std::size_t>(random.below(kWords.size()))];
    for (std::size_t i = 0; i < word.size() && at < end; ++i) {
      text[at++] = static_cast<std::uint8_t>(word[i]);
    }
    if (at < end) text[at++] = ' ';
  }
}

// Left-overs of an earlier, longer text: mostly words, some other bytes, the odd NUL.
void fill_strays(Random& random, Bytes& text, std::size_t begin, std::size_t end) {
  fill_words(random, text, begin, end);
  for (std::size_t at = begin; at < end; ++at) {
    if (random.chance(10)) text[at] = static_cast<std::uint8_t>(random.below(256));
  }
}

std::size_t mark_start(Random& random, const TextShape& shape) {
  const std::size_t last = kTextSize * static_cast<std::size_t>(shape.blocks - 1);
  switch (shape.ending) {
    case Ending::kWhole:
      return last + static_cast<std::size_t>(random.below(252));
    case Ending::kSplitOneTwo:
      return last - 1;
    case Ending::kSplitTwoOne:
      return last - 2;
    case Ending::kNoMark:
      break;
  }
  return last + kTextSize;
}

// At a boundary between two blocks well before the mark: one or two NULs that make no mark.
void add_decoy(Random& random, Bytes& text, std::size_t boundary, std::size_t mark) {
  const int kind = random.below(3);
  if (kind == 0 && boundary < mark) {  // two NULs end the block, text begins the next
    text[boundary - 2] = 0;
    text[boundary - 1] = 0;
  } else if (kind == 1 && boundary + 1 < mark) {  // one NUL either side, then text
    text[boundary - 1] = 0;
    text[boundary] = 0;
  } else if (kind == 2 && boundary < mark) {  // one NUL ends the block
    text[boundary - 1] = 0;
  }
}

}  // namespace

Bytes chain_text(Random& random, const TextShape& shape) {
  const std::size_t total = kTextSize * static_cast<std::size_t>(shape.blocks);
  Bytes text(total, 0);
  const std::size_t mark = mark_start(random, shape);
  fill_words(random, text, 0, mark);
  if (shape.decoys) {
    for (int block = 1; block < shape.blocks; ++block) {
      if (random.chance(50))
        add_decoy(random, text, kTextSize * static_cast<std::size_t>(block), mark);
    }
  }
  const std::size_t behind = mark + 3 + static_cast<std::size_t>(random.below(8));
  if (shape.strays && behind < total) {
    fill_strays(
        random, text, behind,
        behind + 1 + static_cast<std::size_t>(random.below(static_cast<int>(total - behind))));
  }
  return text;
}

Bytes leftover_text(Random& random) {
  Bytes text(kTextSize, 0);
  fill_strays(random, text, 0, static_cast<std::size_t>(random.between(1, kTextSize)));
  return text;
}

}  // namespace vornel::dataset
