// Which blocks the walk along one notes chain may read. A chain is broken where it links to
// block 0 (the notes file's header record), where it leads to a block that lies wholly beyond
// the end of the notes file, and where it comes back to a block it has already visited: the walk
// stops there and nothing is written for that individual. Pure.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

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

}  // namespace vornel
