// The texts that end a run as the tests read them from its output: the "No RESUME" report with
// its address, the closing prompt, and the RINs the progress screen showed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vornel::testing {

// The report line up to its address, which is checked apart.
inline constexpr std::string_view kNoResumeLine =
    "\r\nNo RESUME in line 400 of module VORNEL12 at address ";
inline constexpr std::string_view kClosingPrompt = "\r\nHit any key to return to system\r\n";

// Where the last "No RESUME" report of the output ends: past its address (four upper-case
// hexadecimal digits, a colon, four more) and the line break after it. Nothing when the output
// holds no such report, or its address is not of that form.
[[nodiscard]] std::optional<std::size_t> end_of_no_resume_report(std::string_view output);

// The output ends with the report.
[[nodiscard]] bool ends_with_no_resume_report(std::string_view output);

// The RINs printed after the progress label, each on a line of its own, in order.
[[nodiscard]] std::vector<int> shown_rins(std::string_view output);

}  // namespace vornel::testing
