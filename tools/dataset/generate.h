// Builds a whole data set from a seed: individuals with and without notes, notes chains of
// several blocks interleaved as an editor leaves them, stray bytes behind the marks, split
// marks, and on request a few broken chains and bad pointers for tests.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/dataset/layout.h"

namespace vornel::dataset {

// Damage to build in, each a count of chains (or pointers) chosen at random.
struct Damage {
  int link_zero = 0;     // the last block holds no mark and links to block 0
  int link_beyond = 0;   // the last block holds no mark and links past the end of the file
  int loops = 0;         // the last block holds no mark and links back into its own chain
  int bad_pointers = 0;  // a notes pointer of 32768 or more
};

struct GenerateOptions {
  std::uint32_t seed = 1;
  int individuals = 300;
  // Notes blocks in NOTES2.DAT. 0: as many as the chains need, one chain for most individuals.
  // Otherwise chains are drawn until they fill this many blocks, spread over the individuals.
  int blocks = 0;
  int longest_chain = 6;
  int without_notes_percent = 20;  // used when blocks is 0
  int split_percent = 15;          // of chains of two blocks or more
  int stray_percent = 70;
  int decoy_percent = 10;
  int interleave = 8;  // chains being written at the same time; 1 keeps each chain in one run
  Damage damage;
};

struct Generated {
  DataSet set;
  std::vector<int> broken_rins;       // RINs given a broken chain, ascending
  std::vector<int> bad_pointer_rins;  // RINs given a pointer of 32768 or more, ascending
  int chains = 0;
  int split_marks = 0;
};

// Throws std::invalid_argument for options that cannot be met (too many blocks, damage past
// the end when every reachable block is in use).
[[nodiscard]] Generated generate(const GenerateOptions& options);

}  // namespace vornel::dataset
