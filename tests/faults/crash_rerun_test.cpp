// The real program on a large data set, stopped from outside part way through the pass: killed
// outright at many points, or sent a terminating signal. The notes file must hold only whole
// records, each as it was or as the repair makes it, and a second run must finish the repair
// to exactly what an uninterrupted one gives.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/e2e/program_process.h"
#include "tests/faults/large_set.h"
#include "tests/faults/notes_comparison.h"
#include "tests/faults/process_watch.h"
#include "tests/repair/program_run.h"

namespace vornel::testing {
namespace {

// Runs the program on the folder's data set and sends it the signal once it has made this
// many write calls (at once for 0).
ProcessEnd run_and_stop(const TempFolder& folder, long writes, int signal) {
  ProcessOptions options;
  options.while_running = [writes, signal](int pid, const std::string&) {
    if (writes > 0) {
      ASSERT_TRUE(wait_for_write_calls(pid, writes)) << "the program got no further";
    }
    kill(pid, signal);
  };
  return run_program("\n" + folder.typed() + "\n", options);
}

void expect_whole_records(const TempFolder& folder) {
  const LargeSet& large = large_set();
  const dataset::DataSet after = read_set(folder);
  EXPECT_EQ(after.individuals, large.set.individuals);
  for (const std::string& fault :
       notes_faults({large.set.notes, large.repaired.notes, large.write_order}, after.notes)) {
    ADD_FAILURE() << fault;
  }
}

void expect_rerun_finishes_the_repair(const TempFolder& folder) {
  const LargeSet& large = large_set();
  ProcessEnd end = run_program("\n" + folder.typed() + "\n");
  EXPECT_EQ(end.status, 0);
  EXPECT_TRUE(end.output.ends_with(large.progress)) << "the second run's progress differs";
  const dataset::DataSet after = read_set(folder);
  EXPECT_EQ(after.notes, large.repaired.notes);
  EXPECT_EQ(after.individuals, large.set.individuals);
}

// A child stopped part way is watched through /proc/PID/io.
template <class Param>
class StoppedPartWay : public ::testing::TestWithParam<Param> {
 protected:
  void SetUp() override {
    if (!write_calls_watchable()) {
      GTEST_SKIP() << "this machine's /proc does not tell a process's write calls (/proc/PID/io)";
    }
  }
};

// Where the kill lands, in eighths of the writes of a whole repair.
class KilledPartWay : public StoppedPartWay<int> {};

TEST_P(KilledPartWay, LeavesWholeRecordsAndARerunFinishesTheRepair) {
  const LargeSet& large = large_set();
  TempFolder folder;
  write_set(folder, large.set);
  const long writes = static_cast<long>(large.write_order.size()) * GetParam() / 8;
  ProcessEnd end = run_and_stop(folder, writes, SIGKILL);
  EXPECT_EQ(end.signal, SIGKILL) << "the program ended before the kill";
  expect_whole_records(folder);
  expect_rerun_finishes_the_repair(folder);
}

INSTANTIATE_TEST_SUITE_P(Eighths, KilledPartWay, ::testing::Range(0, 8),
                         [](const ::testing::TestParamInfo<int>& case_info) {
                           return "At" + std::to_string(case_info.param) + "Eighths";
                         });

struct SignalCase {
  const char* name;
  int signal;
  friend void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }
};

class SignalledPartWay : public StoppedPartWay<SignalCase> {};

// The program ends as the signal (a shell sees 128 + its number), with no report.
TEST_P(SignalledPartWay, EndsAsTheSignalAndARerunFinishesTheRepair) {
  const LargeSet& large = large_set();
  TempFolder folder;
  write_set(folder, large.set);
  ProcessEnd end =
      run_and_stop(folder, static_cast<long>(large.write_order.size()) / 2, GetParam().signal);
  EXPECT_EQ(end.signal, GetParam().signal);
  EXPECT_EQ(end.output.find("No RESUME"), std::string::npos);
  EXPECT_EQ(end.output.find("**** ALL DONE ****"), std::string::npos) << "it was not stopped";
  expect_whole_records(folder);
  expect_rerun_finishes_the_repair(folder);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalledPartWay,
                         ::testing::Values(SignalCase{"Terminate", SIGTERM},
                                           SignalCase{"HangUp", SIGHUP},
                                           SignalCase{"Interrupt", SIGINT}),
                         [](const ::testing::TestParamInfo<SignalCase>& case_info) {
                           return std::string(case_info.param.name);
                         });

}  // namespace
}  // namespace vornel::testing
