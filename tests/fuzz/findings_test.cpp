// What the fuzzers found, kept as plain tests beside the inputs in the corpora: each case is
// the smallest form of a finding, so that a failure here names the fault without a fuzzer.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "services/files/dos_names.h"
#include "services/runtime/run_error.h"

namespace vornel::fuzz {
namespace {

std::optional<Text> at_the_root(char) {
  return Text("\\");
}

struct NameFinding {
  const char* name;
  const char* typed;
  const char* normalised;  // empty when the name is refused
  std::uint16_t error;
};

// A wildcard left in the last component once "." and ".." are applied reached the host.
const NameFinding kNameFindings[] = {
    {"WildcardBehindADot", "D:\\PAF\\NOTES*.DAT\\.", "", error::kBadFileName},
    {"WildcardBehindADotAndSlashes", "cata/set/p*.*aa//./", "", error::kBadFileName},
    {"WildcardLeftLastByDotDot", "D:\\P*F\\X\\..", "", error::kBadFileName},
    {"WildcardRemovedByDotDot", "D:\\PAF\\N*\\..", "D:\\PAF", 0},
};

class NameFindings : public ::testing::TestWithParam<NameFinding> {};

TEST_P(NameFindings, NormaliseAsTheRulesSay) {
  NormalisedName result = normalise_dos_name(GetParam().typed, 'C', at_the_root);
  EXPECT_EQ(result.error, GetParam().error);
  EXPECT_EQ(result.name, GetParam().normalised);
}

INSTANTIATE_TEST_SUITE_P(Fuzz, NameFindings, ::testing::ValuesIn(kNameFindings),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace
}  // namespace vornel::fuzz
