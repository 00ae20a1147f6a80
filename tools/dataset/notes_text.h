// The text of one notes chain: words and line ends before the end-of-notes mark, the mark
// itself (whole in the last block or split across the last two), and stray bytes behind it.
#pragma once

#include "tools/dataset/layout.h"
#include "tools/dataset/random.h"

namespace vornel::dataset {

enum class Ending {
  kWhole,        // the mark lies whole in the last block
  kSplitOneTwo,  // one NUL ends the block before the last, two begin the last
  kSplitTwoOne,  // two NULs end the block before the last, one begins the last
  kNoMark,       // no mark anywhere: a broken chain
};

struct TextShape {
  int blocks = 1;
  Ending ending = Ending::kWhole;
  bool strays = true;   // stray bytes behind the mark
  bool decoys = false;  // one or two NULs at the end of earlier blocks that make no mark
};

// The chain's 254 text bytes per block, in chain order.
[[nodiscard]] Bytes chain_text(Random& random, const TextShape& shape);

// Bytes that look like left-over notes, for blocks no chain uses.
[[nodiscard]] Bytes leftover_text(Random& random);

}  // namespace vornel::dataset
