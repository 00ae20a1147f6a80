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

// The words the key probes write for a key: the bytes in hexadecimal, a dropped key said so,
// and the character beside a printable one-byte key only (not a space, DEL or a high byte).
TEST(KeyProbeWords, HexBytesAndTheKeyAsAProbeShowsIt) {
  EXPECT_EQ(key::hex_bytes(""), "");
  EXPECT_EQ(key::hex_bytes("\x1bOP"), "1b 4f 50");
  EXPECT_EQ(key::hex_bytes(std::string("\0\xff", 2)), "00 ff");
  EXPECT_EQ(key::probe_key_words(""), "  key dropped");
  EXPECT_EQ(key::probe_key_words(key::extended(key::kF1)), "  key 00 3b");
  EXPECT_EQ(key::probe_key_words("a"), "  key 61  'a'");
  EXPECT_EQ(key::probe_key_words("~"), "  key 7e  '~'");
  EXPECT_EQ(key::probe_key_words(" "), "  key 20");
  EXPECT_EQ(key::probe_key_words("\x7f"), "  key 7f");
  EXPECT_EQ(key::probe_key_words("\x82"), "  key 82");
}

}  // namespace
}  // namespace vornel
