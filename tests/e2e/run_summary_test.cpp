// The plain words after the last screen of a redirected run, for each way a run ends: a clean
// data set, stray bytes, a loop in a chain, a pointer out of range, Q at the not-found screen,
// and a folder named with blanks and letters outside ASCII. The figures of a finished repair
// come from the tests' own model of the repair, never from the program's counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/e2e/program_process.h"
#include "tests/e2e/summary_model.h"
#include "tests/files/temp_folder.h"
#include "tests/repair/case_name.h"
#include "tests/terminal/test_locales.h"
#include "tools/dataset/expected_repair.h"
#include "tools/dataset/files.h"
#include "tools/dataset/generate.h"

namespace vornel::testing {
namespace {

namespace fs = std::filesystem;

dataset::Generated generated(int stray_percent, dataset::Damage damage = {}) {
  dataset::GenerateOptions options;
  options.seed = 21;
  options.individuals = 60;
  options.stray_percent = stray_percent;
  options.damage = damage;
  return dataset::generate(options);
}

struct SummaryCase {
  const char* name;
  friend void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.name; }
  const char* folder;  // below the test's folder, in UTF-8
  dataset::Generated data;
  int status;
  // What standard error must hold: the model's summary when empty, else these words.
  std::function<std::string(const std::string& path, const dataset::Generated&)> words;
};

std::string stopped_at_the_bad_pointer(const std::string& /*path*/,
                                       const dataset::Generated& data) {
  const int rin = dataset::expected_repair(data.set).fatal_rin;
  return "vornel10: The repair stopped at RIN " + with_commas(static_cast<std::size_t>(rin)) +
         " (error 63 \"Bad record number\"): its notes chain names block ";
}

const SummaryCase kCases[] = {
    {"CleanDataSet", "paf", generated(0), 0, {}},
    {"StrayBytes", "paf", generated(100), 0, {}},
    {"LoopInAChain", "paf", generated(50, {0, 0, 1, 0}), 0, {}},
    {"PointerOutOfRange", "paf", generated(50, {0, 0, 0, 1}), 1, stopped_at_the_bad_pointer},
    {"NamesWithBlanksAndLetters", "Ann Smith \xC3\xA9t\xC3\xA9", generated(100), 0, {}},
};

class Summary : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(Summary, TellsInPlainWordsWhatTheRunDid) {
  const SummaryCase& c = GetParam();
  if (driving_windows_program()) GTEST_SKIP() << "the Linux program's streams";
  testing_files::TempFolder root;
  const fs::path folder = root.path() / c.folder;
  dataset::write_data_set(folder, c.data.set);
  ProcessOptions options;
  options.prefix = {"/usr/bin/env", "LC_ALL=C.UTF-8"};

  ProcessEnd end = run_program("\n" + folder.string() + "\n", options);

  EXPECT_EQ(end.status, c.status) << end.output;
  if (!c.words) {
    EXPECT_EQ(end.errors, summary_of(folder.string(), c.data.set));
  } else {
    EXPECT_NE(end.errors.find(c.words(folder.string(), c.data)), std::string::npos) << end.errors;
    EXPECT_NE(end.errors.find("Running again is safe. vornel10 --check " + folder.string()),
              std::string::npos)
        << end.errors;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Summary, ::testing::ValuesIn(kCases), CaseName{});

// In a Latin-1 locale the folder's name is read and shown in Latin-1 bytes: e with an acute
// accent is the one byte 0xE9 there.
TEST(SummaryInLatin1, NamesTheFolderInTheLocalesBytes) {
  if (driving_windows_program()) GTEST_SKIP() << "the Linux program's locales";
  Latin1Locale latin1;
  if (!latin1.built()) GTEST_SKIP() << "localedef cannot build " << Latin1Locale::kName;
  testing_files::TempFolder root;
  const fs::path folder = root.path() / "Ann Smith \xE9t\xE9";
  const dataset::Generated data = generated(100);
  dataset::write_data_set(folder, data.set);
  ProcessOptions options;
  options.prefix = {"/usr/bin/env", std::string("LC_ALL=") + Latin1Locale::kName,
                    "LOCPATH=" + latin1.path()};

  ProcessEnd end = run_program("\n" + folder.string() + "\n", options);

  EXPECT_EQ(end.status, 0) << end.output << end.errors;
  EXPECT_EQ(end.errors, summary_of(folder.string(), data.set));
}

TEST(SummaryAfterQuit, SaysNothingWasChanged) {
  testing_files::TempFolder root;
  ProcessEnd end = run_program("\n" + root.path().string() + "/nowhere\nq\n");
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(end.errors, "vornel10: Nothing was changed.\n");
}

}  // namespace
}  // namespace vornel::testing
