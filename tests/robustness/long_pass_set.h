// A data set whose repair pass takes seconds rather than milliseconds, so that a test can act
// on the terminal while the pass runs: the generator's individuals, each followed by one whose
// notes begin at the head of a long chain, which every such walk reads to its end.
#pragma once

#include "tools/dataset/layout.h"

namespace vornel::testing {

// individuals: how many the generator makes (as many again are added); chain_blocks: the
// length of the long chain. The pass reads about individuals times chain_blocks blocks.
[[nodiscard]] dataset::DataSet long_pass_set(int individuals, int chain_blocks);

}  // namespace vornel::testing
