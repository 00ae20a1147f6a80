// What a repair did, counted as it went, and the plain lines that tell a genealogist after the
// last screen: the folder, the individuals visited, the notes blocks changed out of those in
// NOTES2.DAT, and that the changes are on the medium; or, when the run stopped, what stopped
// it, what was repaired before, whether running again is safe and what to do next. The
// figures are the run's own counts, never estimates. Also the individuals whose notes the pass
// left unchanged because their chain was broken, and the lines that name them on the screen
// after the final message: the first few RINs, and how many more there were. Pure.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "services/text.h"

namespace vornel {

struct PassTally {
  std::int64_t notes_blocks = 0;  // notes blocks in NOTES2.DAT when the pass began
  std::int32_t rin = 0;           // the individual being visited
  std::int16_t block = 0;         // the notes block being read or written
  bool writing = false;           // the operation under way is the write-back of a block
  std::int32_t visited = 0;       // individuals read so far
  std::int64_t with_notes = 0;
  std::int64_t changed = 0;         // blocks written back with other bytes: the notes mended
  std::int64_t changed_blocks = 0;  // the blocks among them, each counted once
  std::int64_t broken = 0;          // chains left as they were
};

namespace summary {

// After "**** ALL DONE ****". flushed: the medium confirmed the writes.
[[nodiscard]] std::vector<Text> done(const Text& folder, const PassTally& tally, bool flushed);
// The pass stopped on the numbered error (the one the report names before the trap's 19).
[[nodiscard]] Text stopped(const Text& folder, const PassTally& tally, std::uint16_t error);
// The pass was ended by a signal from outside (closing the window, a kill).
[[nodiscard]] Text interrupted(const Text& folder, const PassTally& tally);
// Q at the not-found screen.
[[nodiscard]] Text quit();
// Ctrl-C at the path prompt.
[[nodiscard]] Text break_at_prompt();

}  // namespace summary

// A count with thousands separated by commas: 1,024.
[[nodiscard]] Text count_text(std::int64_t value);

class BrokenChains {
 public:
  void add(std::int32_t rin);
  [[nodiscard]] std::int64_t count() const { return count_; }

  // No lines when every chain was whole. Otherwise one line naming as many RINs as fit in a
  // screen row, and a second saying how many more there are when not all of them fit.
  [[nodiscard]] std::vector<Text> screen_lines() const;

 private:
  std::vector<std::int32_t> first_;  // only as many as a screen row can show
  std::int64_t count_ = 0;
};

inline constexpr std::string_view kBrokenChainsLabel =
    "Notes left unchanged (broken chain) for RIN#";

}  // namespace vornel
