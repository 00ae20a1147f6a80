// The individuals whose notes the pass left unchanged because their chain was broken, and the
// lines that name them on the screen after the final message: the first few RINs, and how many
// more there were. Pure.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "services/text.h"

namespace vornel {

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
