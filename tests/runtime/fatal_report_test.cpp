// The fatal-error report's line, the code places it prints, and the end of the trap handler.
#include <gtest/gtest.h>

#include <vector>

#include "services/runtime/error_state.h"
#include "services/runtime/run_error.h"

namespace vornel {
namespace {

// Compares the report's text with whole literal lines, code places with one another, and both
// outcomes of end_of_handler. The line cases are plain values fed to one parameterised test. The
// handler tests each build a fresh ErrorState and bring it by calls to the state they need.
struct ReportCase {
  std::uint16_t number;
  std::uint32_t statement;
  CodePlace place;
  const char* line;
};

class FatalReportLine : public ::testing::TestWithParam<ReportCase> {};

TEST_P(FatalReportLine, IsExact) {
  const ReportCase& c = GetParam();
  EXPECT_EQ(fatal_report_line(c.number, c.statement, c.place), c.line);
}

// Error 200 is reported by its bare number instead of a message, and each half of the address is
// padded to four hex digits: {1, 2} prints 0001:0002.
INSTANTIATE_TEST_SUITE_P(
    Cases, FatalReportLine,
    ::testing::Values(
        ReportCase{19,
                   400,
                   {0x1A2B, 0x0042},
                   "No RESUME in line 400 of module VORNEL12 at address 1A2B:0042"},
        ReportCase{5,
                   10,
                   {0, 0},
                   "Illegal function call in line 10 of module VORNEL12 at address 0000:0000"},
        ReportCase{75,
                   65535,
                   {0xFFFF, 0xABCD},
                   "Path/File access error in line 65535 of module VORNEL12 at address "
                   "FFFF:ABCD"},
        ReportCase{200, 7, {1, 2}, "Error 200 in line 7 of module VORNEL12 at address 0001:0002"}),
    [](const ::testing::TestParamInfo<ReportCase>& case_info) {
      return "error_" + std::to_string(case_info.param.number) + "_in_line_" +
             std::to_string(case_info.param.statement);
    });

TEST(CodePlace, SamePlaceSameTextOtherPlaceOtherText) {
  // A default argument is evaluated anew at each call, so the site is the caller's and the two
  // calls below differ.
  auto here = [](const Site& site = Site::current()) { return code_place_of(site); };
  CodePlace first = here();
  CodePlace second = here();
  EXPECT_NE(first, second);
  // One call site reached again gives the same place.
  std::vector<CodePlace> again;
  for (int turn = 0; turn < 2; ++turn) again.push_back(here());
  EXPECT_EQ(again[0], again[1]);
  EXPECT_NE(again[0], first);
}

TEST(EndOfHandler, RaisesNoResumeWhileTheHandlerRuns) {
  ErrorState errors;
  errors.arm_trap();
  errors.begin_statement(130);
  // The accepted offer is what sets the handler running; the error raised further down depends on
  // it.
  ASSERT_TRUE(errors.offer_to_trap(error::kBadRecordNumber));
  errors.begin_statement(400);
  const Site end = Site::current();
  try {
    end_of_handler(errors, end);
    ADD_FAILURE() << "returned";
  } catch (const RunError& raised) {
    EXPECT_EQ(raised.number, error::kNoResume);
    EXPECT_EQ(errors.current_place(), code_place_of(end));
    // The handler is still running, so the trap refuses its error.
    EXPECT_FALSE(errors.offer_to_trap(raised.number));
  }
}

TEST(EndOfHandler, EndsTheRunNormallyWhenNoHandlerRuns) {
  ErrorState errors;
  EXPECT_THROW(end_of_handler(errors), RunEnded);
}

}  // namespace
}  // namespace vornel
