// Collecting the RINs of broken chains and wording them for the screen.
#include "repair/broken_chains.h"

#include <string>

#include "repair/data_set_layout.h"

namespace vornel {

namespace {

constexpr std::size_t kRowWidth = paf::kScreenRowWidth;
// A RIN takes at least two characters (a blank and a digit) after the label.
constexpr std::size_t kMostShown = (kRowWidth - kBrokenChainsLabel.size()) / 2;

}  // namespace

void BrokenChains::add(std::int32_t rin) {
  if (first_.size() < kMostShown) first_.push_back(rin);
  ++count_;
}

std::vector<Text> BrokenChains::screen_lines() const {
  if (count_ == 0) return {};
  Text line{kBrokenChainsLabel};
  std::int64_t shown = 0;
  for (std::int32_t rin : first_) {
    Text item = " " + std::to_string(rin);
    if (line.size() + item.size() > kRowWidth) break;
    line += item;
    ++shown;
  }
  std::vector<Text> lines{line};
  if (shown < count_) lines.push_back("... and " + std::to_string(count_ - shown) + " more");
  return lines;
}

}  // namespace vornel
