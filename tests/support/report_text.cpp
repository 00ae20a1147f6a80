// Reading the report and the progress RINs out of a run's output.
#include "tests/support/report_text.h"

#include <cstdlib>
#include <sstream>

namespace vornel::testing {

// Finds the closing report and the progress numbers in captured output by plain text search, with
// line ends expected as CR LF.
std::optional<std::size_t> end_of_no_resume_report(std::string_view output) {
  std::size_t at = output.rfind(kNoResumeLine);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view place = output.substr(at + kNoResumeLine.size());
  constexpr std::string_view kHex = "0123456789ABCDEF";
  // The address takes 4 + 1 + 4 characters and CR LF two more, 11 in all; the size is tested first
  // so that the indexing stays in range.
  if (place.size() < 11 || place[4] != ':' || place.substr(9, 2) != "\r\n") return std::nullopt;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 7, 8}) {
    if (kHex.find(place[i]) == std::string_view::npos) return std::nullopt;
  }
  return at + kNoResumeLine.size() + 11;
}

bool ends_with_no_resume_report(std::string_view output) {
  // An empty optional equals no size, so a missing report gives false.
  return end_of_no_resume_report(output) == output.size();
}

std::vector<int> shown_rins(std::string_view output) {
  std::vector<int> rins;
  std::size_t at = output.find("Checking Notes for RIN#  \r\n");
  if (at == std::string_view::npos) return rins;
  std::istringstream lines{std::string(output.substr(at))};
  std::string line;
  std::getline(lines, line);
  // The label's own line is already skipped; an empty line, read as "\r", does not start with a
  // blank and ends the list.
  while (std::getline(lines, line) && line.starts_with(' ')) {
    rins.push_back(std::atoi(line.c_str()));
  }
  return rins;
}

}  // namespace vornel::testing
