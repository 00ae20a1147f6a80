// Short names for table cases, as the test listing shows them: backslashes become slashes and
// other bytes that are awkward in test names become '_'; long texts are cut and their length
// is added, so that every case keeps a name of its own.
#pragma once

#include <string>
#include <string_view>

namespace vornel::testing_files {

inline std::string printable(std::string_view text) {
  constexpr std::size_t kShown = 24;
  std::string shown;
  for (char c : text.substr(0, kShown)) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 std::string_view("._:/*?+-=").find(c) != std::string_view::npos;
    shown += c == '\\' ? '/' : plain ? c : '_';
  }
  if (text.size() > kShown) shown += "...(" + std::to_string(text.size()) + ")";
  return shown.empty() ? "(empty)" : shown;
}

}  // namespace vornel::testing_files
