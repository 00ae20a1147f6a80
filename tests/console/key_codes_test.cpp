// Tests of the scan codes that Alt with a letter gives.
#include "services/model/key_codes.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/support/case_words.h"

namespace vornel {
namespace {

struct AltCase {
  char letter;
  std::uint8_t scan;
};

std::ostream& operator<<(std::ostream& out, const AltCase& c) {
  return out << int{c.letter};
}

class AltLetterTest : public testing::TestWithParam<AltCase> {};

TEST_P(AltLetterTest, LetterKeyGivesItsScanCode) {
  EXPECT_EQ(key::alt_letter_scan_code(GetParam().letter), GetParam().scan);
}

INSTANTIATE_TEST_SUITE_P(Cases, AltLetterTest,
                         testing::Values(AltCase{'a', 30}, AltCase{'A', 30}, AltCase{'q', 16},
                                         AltCase{'m', 50}, AltCase{'n', 49}, AltCase{'p', 25},
                                         AltCase{'Z', 44}, AltCase{'1', 0}, AltCase{'@', 0},
                                         AltCase{'[', 0}, AltCase{'\x82', 0}),
                         [](const testing::TestParamInfo<AltCase>& case_info) {
                           return "alt_" + vornel::case_words::words_of(
                                               std::string(1, case_info.param.letter));
                         });

}  // namespace
}  // namespace vornel
