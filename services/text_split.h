// Cutting a text into the pieces between its separators, empty pieces included: "a//b" gives
// "a", "" and "b". Pure.
#pragma once

#include <string_view>
#include <vector>

namespace vornel {

template <typename IsSeparator>
[[nodiscard]] std::vector<std::string_view> split_text(std::string_view text,
                                                       IsSeparator is_separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || is_separator(text[i])) {
      pieces.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return pieces;
}

}  // namespace vornel
