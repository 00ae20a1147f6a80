// The real program's flush of NOTES2.DAT reaches the system: a library preloaded into it notes
// every fdatasync and fsync with the file it flushes. The fake hosts of the other tests see
// the flush only as a call of the seam; here the system call itself is seen, for NOTES2.DAT and
// succeeding, in a run that leaves the repaired bytes in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/program_process.h"
#include "tests/repair/program_run.h"
#include "tools/dataset/expected_repair.h"
#include "tools/dataset/files.h"
#include "tools/dataset/generate.h"

namespace vornel::testing {
namespace {

TEST(FlushOfTheNotes, ReachesTheSystemCallForNotes2Dat) {
  if (driving_windows_program()) GTEST_SKIP() << "a Linux library cannot be preloaded into wine";
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's runtime must be loaded before any preloaded library";
#endif
  dataset::GenerateOptions generate;
  generate.seed = 7;
  generate.individuals = 60;
  const dataset::Generated data = dataset::generate(generate);
  const dataset::RepairResult model = dataset::expected_repair(data.set);
  ASSERT_NE(model.notes, data.set.notes) << "the sample needs a repair";
  TempFolder folder;
  write_set(folder, data.set);
  const std::string log = folder.typed() + "/flushes.log";
  ProcessOptions options;
  options.environment = {{"LD_PRELOAD", VORNEL_FLUSH_LOG_SHIM}, {"VORNEL_FLUSH_LOG", log}};
  const ProcessEnd end = run_program("\n" + folder.typed() + "\n", options);
  EXPECT_EQ(end.status, 0) << end.output << end.errors;
  EXPECT_EQ(dataset::read_data_set(folder.path()).notes, model.notes);

  const std::string notes = std::filesystem::canonical(folder.path() / "NOTES2.DAT").string();
  std::vector<std::string> flushes;
  std::istringstream lines(file_text(log));
  for (std::string line; std::getline(lines, line);) flushes.push_back(line);
  int of_notes = 0;
  for (const std::string& line : flushes) {
    std::istringstream words(line);
    std::string call, path;
    int result = -1;
    words >> call >> path >> result;
    if (path == notes) {
      ++of_notes;
      EXPECT_EQ(result, 0) << line;
    }
  }
  EXPECT_GE(of_notes, 1) << "no fdatasync or fsync of " << notes << "; the calls seen:\n"
                         << file_text(log);
}

}  // namespace
}  // namespace vornel::testing
