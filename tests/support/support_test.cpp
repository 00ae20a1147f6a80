// The shared readers of a run's output: which report texts count as the "No RESUME" ending,
// and which lines count as shown RINs.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/report_text.h"

namespace vornel::testing {
namespace {

struct ReportCase {
  const char* name;
  std::string output;
  bool ends_with_report;
  bool holds_report;
};

void PrintTo(const ReportCase& c, std::ostream* os) {
  *os << c.name;
}

const std::string kLine(kNoResumeLine);

class NoResumeReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(NoResumeReport, IsFoundOnlyWithAWellFormedAddress) {
  const ReportCase& c = GetParam();
  EXPECT_EQ(ends_with_no_resume_report(c.output), c.ends_with_report);
  EXPECT_EQ(end_of_no_resume_report(c.output).has_value(), c.holds_report);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoResumeReport,
    ::testing::Values(ReportCase{"AtTheEnd", "x" + kLine + "1A2B:0042\r\n", true, true},
                      ReportCase{"BeforeTheClosingPrompt",
                                 kLine + "FFFF:0000\r\n" + std::string(kClosingPrompt), false,
                                 true},
                      ReportCase{"LowerCaseDigits", kLine + "1a2b:0042\r\n", false, false},
                      ReportCase{"NoColon", kLine + "1A2B00042\r\n", false, false},
                      ReportCase{"NoLineBreak", kLine + "1A2B:0042", false, false},
                      ReportCase{"OtherLine",
                                 "\r\nNo RESUME in line 401 of module VORNEL12 at address "
                                 "1A2B:0042\r\n",
                                 false, false},
                      ReportCase{"None", "**** ALL DONE ****\r\n", false, false}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(ShownRins, AreTheNumberLinesAfterTheLabel) {
  EXPECT_EQ(shown_rins(" 9 \r\nChecking Notes for RIN#  \r\n 1 \r\n 12 \r\n\r\n 5 \r\n"),
            (std::vector<int>{1, 12}));
  EXPECT_TRUE(shown_rins(" 1 \r\n").empty());
}

}  // namespace
}  // namespace vornel::testing
