// The size notice's rule and its text, split into lines at blanks.
#include "services/model/size_notice.h"

#include <cstddef>

#include "services/model/screen_model.h"

namespace vornel {
namespace {

// Splits a text into lines of at most width characters, at blanks where it can.
std::vector<std::string> wrap(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::string rest = text;
  while (rest.size() > width && width > 0) {
    std::size_t cut = rest.rfind(' ', width);
    if (cut == std::string::npos || cut == 0) cut = width;
    lines.push_back(rest.substr(0, cut));
    rest.erase(0, rest[cut] == ' ' ? cut + 1 : cut);
  }
  lines.push_back(rest);
  return lines;
}

}  // namespace

bool window_too_small(int columns, int rows) {
  return rows < ScreenModel::kRows || columns < ScreenModel::kColumns;
}

std::vector<std::string> size_notice_lines(int columns, int rows) {
  const std::string notice =
      "Please make this terminal at least 80 columns wide and 25 rows high. It is " +
      std::to_string(columns) + " columns by " + std::to_string(rows) +
      " rows now. While it waits for a key, Ctrl-C ends the program.";
  std::vector<std::string> lines =
      wrap(notice, columns > 0 ? static_cast<std::size_t>(columns) : 0);
  if (rows >= 0 && lines.size() > static_cast<std::size_t>(rows))
    lines.resize(static_cast<std::size_t>(rows));
  return lines;
}

}  // namespace vornel
