// Tests of the number print format.
#include "services/model/number_format.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace vornel {
namespace {

// Compares the text of format_number with an exact expected string for each float. The first place
// holds a blank or a minus, and a blank ends the text. Whole numbers of up to seven digits print
// plainly, larger ones with an exponent, and a fraction below 1 has no zero before its point.
struct NumberCase {
  float number;
  const char* text;
};

std::ostream& operator<<(std::ostream& out, const NumberCase& c) {
  return out << c.text;
}

// A case is named after its printed text, its signs and point in words ("as_minus42", "as_point5").
struct NumberName {
  std::string operator()(const testing::TestParamInfo<NumberCase>& case_info) const {
    std::string name = "as_";
    // GoogleTest allows only letters, digits and underscores in a case name, so " 1.2E+07 "
    // becomes "as_1point2Eplus07".
    for (char c : std::string_view(case_info.param.text)) {
      if (c == '-')
        name += "minus";
      else if (c == '+')
        name += "plus";
      else if (c == '.')
        name += "point";
      else if (c != ' ')
        name += c;
    }
    return name;
  }
};

class NumberFormatTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberFormatTest, PrintsWithSignPlaceAndTrailingBlank) {
  EXPECT_EQ(format_number(GetParam().number), GetParam().text);
}

// 12345678 is exact as a float, so the rounding to 1.234568E+07 is done by the format. 99999999 is
// not: the literal already becomes 100000000, which prints as 1E+08.
INSTANTIATE_TEST_SUITE_P(
    WholeNumbers, NumberFormatTest,
    testing::Values(NumberCase{1, " 1 "}, NumberCase{123, " 123 "}, NumberCase{1000, " 1000 "},
                    NumberCase{9999999, " 9999999 "}, NumberCase{10000000, " 1E+07 "},
                    NumberCase{12345678, " 1.234568E+07 "}, NumberCase{12000000, " 1.2E+07 "},
                    NumberCase{99999999.0f, " 1E+08 "}, NumberCase{0, " 0 "},
                    NumberCase{-42, "-42 "}),
    NumberName{});

INSTANTIATE_TEST_SUITE_P(Fractions, NumberFormatTest,
                         testing::Values(NumberCase{0.5f, " .5 "}, NumberCase{12.25f, " 12.25 "},
                                         NumberCase{0.001f, " .001 "},
                                         NumberCase{1e-8f, " 1E-08 "}),
                         NumberName{});

}  // namespace
}  // namespace vornel
