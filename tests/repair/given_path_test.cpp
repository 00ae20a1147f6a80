// A path given on the command line: the entry that shows it at the prompt, and the host's own
// path kept beside it when code page 437 lacks one of its characters, used only while the
// entry is left as given.
#include <gtest/gtest.h>

#include "repair/path_readings.h"
#include "tests/repair/case_name.h"

namespace vornel {
namespace {

struct GivenCase {
  const char* name;
  friend void PrintTo(const GivenCase& c, std::ostream* os) { *os << c.name; }
  std::string host_path;  // UTF-8
  Text entry;             // code page 437
  bool host_kept;         // the entry cannot spell the host path
};

class GivenPathOf : public ::testing::TestWithParam<GivenCase> {};

TEST_P(GivenPathOf, TheEntryShowsThePathAndTheHostPathIsKeptWhenTheEntryCannotSpellIt) {
  const GivenCase& c = GetParam();
  const std::optional<GivenPath> given = given_path_of(c.host_path, HostCharset::utf8());
  ASSERT_TRUE(given.has_value());
  EXPECT_EQ(given->entry, c.entry);
  EXPECT_EQ(given->host, c.host_kept ? std::optional<std::string>(c.host_path) : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GivenPathOf,
    ::testing::Values(
        GivenCase{"PlainPath", "/home/ann/paf", "/home/ann/paf", false},
        // é is byte 130 of code page 437: the entry spells it.
        GivenCase{"LetterOfCodePage437", "/home/ann/G\xC3\xA9n\xC3\xA9", "/home/ann/G\x82n\x82",
                  false},
        GivenCase{"LetterCodePage437Lacks", "/home/S\xC3\xB8ren/paf", "/home/S?ren/paf", true},
        GivenCase{"ChineseName", "C:\\\xE5\xAE\xB6\xE8\xB0\xB1", "C:\\??", true},
        GivenCase{"BothKinds", "/G\xC3\xA9/S\xC3\xB8ren", "/G\x82/S?ren", true},
        // A letter and a combining accent compose into the one letter code page 437 has.
        GivenCase{"DecomposedLetterOfCodePage437", "/Ge\xCC\x81n", "/G\x82n", false}),
    testing::CaseName{});

TEST(GivenPathOf, BytesNotValidInTheNamesSetGiveNoPath) {
  EXPECT_FALSE(given_path_of("/home/S\xF8ren", HostCharset::utf8()).has_value());
}

TEST(HostPathForEntry, TheHostPathOnlyForTheEntryAsGiven) {
  const std::optional<GivenPath> given = given_path_of("/home/S\xC3\xB8ren", HostCharset::utf8());
  ASSERT_TRUE(given.has_value());
  EXPECT_EQ(host_path_for_entry(given, "/home/S?ren"),
            std::optional<std::string>("/home/S\xC3\xB8ren"));
  EXPECT_EQ(host_path_for_entry(given, "/home/S?re"), std::nullopt) << "edited";
  EXPECT_EQ(host_path_for_entry(given, "/home/Soren"), std::nullopt) << "edited";
  EXPECT_EQ(host_path_for_entry(std::nullopt, "/home/S?ren"), std::nullopt) << "nothing given";
  const std::optional<GivenPath> plain = given_path_of("/home/paf", HostCharset::utf8());
  EXPECT_EQ(host_path_for_entry(plain, "/home/paf"), std::nullopt) << "the entry is the path";
}

}  // namespace
}  // namespace vornel
