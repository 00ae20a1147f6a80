// The shared readers of a run's output: which report texts count as the "No RESUME" ending,
// and which lines count as shown RINs; and the test hosts that decorate another, which must
// pass on what they do not change.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/fault_injecting_host.h"
#include "tests/support/native_host.h"
#include "tests/support/read_only_file_host.h"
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

// A host with names in UTF-8 and drive letters of its own, as the Windows host is. A test host
// over it that did not pass both on would run its test with another character set and other
// drives than the host beneath.
class WideNamesHost : public ForwardingHostFileSystem {
 public:
  using ForwardingHostFileSystem::ForwardingHostFileSystem;
  HostCharset name_charset() override { return HostCharset::utf8(); }
  std::optional<HostDrives> own_drives() override { return HostDrives{'D', {{'D', "D:/"}}}; }
};

TEST(TestHosts, PassOnTheCharacterSetAndTheDrivesOfTheHostBeneath) {
  NativeTestHost native;
  WideNamesHost wide(native);
  FaultInjectingHostFileSystem faulty(wide);
  ReadOnlyFileHost read_only(wide, "NOTES2.DAT");
  for (HostFileSystem* host :
       {static_cast<HostFileSystem*>(&faulty), static_cast<HostFileSystem*>(&read_only)}) {
    EXPECT_FALSE(host->name_charset().passes_bytes());
    std::optional<HostDrives> drives = host->own_drives();
    ASSERT_TRUE(drives.has_value());
    EXPECT_EQ(drives->current, 'D');
  }
}

}  // namespace
}  // namespace vornel::testing
