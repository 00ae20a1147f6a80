// The data cases of tests/data/cases, each a folder a person can open: the real program runs on
// a scratch copy of its NOTES2.DAT and INDIV2.DAT with its `input` typed, and must leave the
// NOTES2.DAT, write the transcript and the plain words and end with the status that its
// expected/ folder holds, with INDIV2.DAT unchanged and no other file made in the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/program_process.h"
#include "tests/repair/program_run.h"

namespace vornel::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kCases = fs::path(VORNEL_DATA_CASES) / "cases";

std::vector<std::string> case_names() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(kCases)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> files_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class DataCase : public ::testing::TestWithParam<std::string> {};

TEST_P(DataCase, LeavesTheExpectedNotesTranscriptAndStatus) {
  if (driving_windows_program()) GTEST_SKIP() << "the expected texts are the Linux program's";
  const fs::path from = kCases / GetParam();
  const fs::path expected = from / "expected";
  TempFolder scratch;
  const fs::path data = scratch.path() / "data";
  fs::create_directory(data);
  for (const char* file : {"NOTES2.DAT", "INDIV2.DAT"}) fs::copy_file(from / file, data / file);

  ProcessOptions options;
  options.working_folder = scratch.typed();
  const ProcessEnd end = run_program(file_text((from / "input").string()), options);

  EXPECT_EQ(end.output, file_text((expected / "transcript").string()));
  EXPECT_EQ(end.errors, file_text((expected / "summary").string()));
  EXPECT_EQ(std::to_string(end.status) + "\n", file_text((expected / "status").string()));
  EXPECT_TRUE(file_text((data / "NOTES2.DAT").string()) ==
              file_text((expected / "NOTES2.DAT").string()))
      << "NOTES2.DAT differs from expected/NOTES2.DAT";
  EXPECT_TRUE(file_text((data / "INDIV2.DAT").string()) ==
              file_text((from / "INDIV2.DAT").string()))
      << "INDIV2.DAT changed";
  EXPECT_EQ(files_in(data), (std::vector<std::string>{"INDIV2.DAT", "NOTES2.DAT"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, DataCase, ::testing::ValuesIn(case_names()),
                         [](const ::testing::TestParamInfo<std::string>& case_info) {
                           return case_info.param;
                         });

}  // namespace
}  // namespace vornel::testing
