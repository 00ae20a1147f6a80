// What the fuzzers found, kept as plain tests beside the inputs in the corpora: each case is
// the smallest form of a finding, so that a failure here names the fault without a fuzzer.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "services/files/record_files.h"
#include "services/model/dos_names.h"
#include "services/runtime/error_state.h"
#include "services/runtime/run_error.h"
#include "tests/support/memory_host_file_system.h"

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

void PrintTo(const NameFinding& c, std::ostream* out) {
  *out << c.name;
}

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

// A random open of a drive's root made a file where the drive's folder was missing. The root
// opens as no file in either mode, whether its folder is there or not.
struct RootFinding {
  const char* name;
  const char* mode;
  bool folder_there;
};

const RootFinding kRootFindings[] = {
    {"RandomWithoutTheFolder", "R", false},
    {"RandomWithTheFolder", "R", true},
    {"InputWithoutTheFolder", "I", false},
    {"InputWithTheFolder", "I", true},
};

void PrintTo(const RootFinding& c, std::ostream* out) {
  *out << c.name;
}

class RootFindings : public ::testing::TestWithParam<RootFinding> {};

TEST_P(RootFindings, TheRootOfADriveOpensAsNoFile) {
  MemoryHostFileSystem host("D=/srv/paf");
  host.add_folder(GetParam().folder_there ? "/srv/paf" : "/srv");
  ErrorState errors;
  RecordFiles files(host, errors);
  std::uint16_t raised = 0;
  try {
    files.open_file(GetParam().mode, 1, "d:\\paf\\..", -1);
  } catch (const RunError& failure) {
    raised = failure.number;
  }
  EXPECT_EQ(raised, error::kPathFileAccessError);
  EXPECT_TRUE(host.file_paths().empty());
  EXPECT_EQ(host.open_descriptors(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Fuzz, RootFindings, ::testing::ValuesIn(kRootFindings),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace
}  // namespace vornel::fuzz
