// The real program on a large data set, stopped from outside part way through the pass: killed
// outright at many points, or sent a terminating signal. The notes file must hold only whole
// records, each as it was or as the repair makes it, and a second run must finish the repair
// to exactly what an uninterrupted one gives.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <random>
#include <string>
#include <thread>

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

// True once the file holds the text, within the seconds given.
bool shows_within_seconds(const std::string& path, const std::string& text, int seconds) {
  for (int i = 0; i < seconds * 50; ++i) {
    if (file_text(path).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Ended as the signal: killed by it, or (the Windows program, which wine hands a SIGINT as the
// console's Ctrl-C event) ended with the status a shell gives for it.
void expect_ended_as(const ProcessEnd& end, int signal) {
  if (driving_windows_program() && end.signal == 0) {
    EXPECT_EQ(end.status, 128 + signal);
  } else {
    EXPECT_EQ(end.signal, signal);
  }
}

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
  expect_ended_as(end, GetParam().signal);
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

// Ctrl-C at points of the pass drawn at random, with the input redirected: the current record's
// write finishes (no write fails, no "No RESUME"), the file holds whole records, each the
// original or the repair's in the repair's order, and a rerun completes the repair.
class InterruptedAtARandomPoint : public StoppedPartWay<int> {};

TEST_P(InterruptedAtARandomPoint, NoWriteFailsAndARerunFinishesTheRepair) {
  const LargeSet& large = large_set();
  TempFolder folder;
  write_set(folder, large.set);
  std::mt19937 random(static_cast<unsigned>(GetParam()));
  const long writes =
      std::uniform_int_distribution<long>(0, static_cast<long>(large.write_order.size()))(random);
  ProcessOptions options;
  // Counted from the start of the pass: wine makes write calls of its own while it starts.
  options.while_running = [writes](int pid, const std::string& output) {
    ASSERT_TRUE(shows_within_seconds(output, "**** STANDBY ****", 20));
    const std::optional<long> before = write_calls(pid);
    if (before && writes > 0) (void)wait_for_write_calls(pid, *before + writes);
    kill(pid, SIGINT);
  };
  ProcessEnd end = run_program("\n" + folder.typed() + "\n", options);
  if (end.status == 0) {
    EXPECT_NE(end.output.find("**** ALL DONE ****"), std::string::npos) << end.output;
  } else {
    expect_ended_as(end, SIGINT);
  }
  EXPECT_EQ(end.output.find("No RESUME"), std::string::npos) << "a write failed";
  expect_whole_records(folder);
  expect_rerun_finishes_the_repair(folder);
}

INSTANTIATE_TEST_SUITE_P(Seeds, InterruptedAtARandomPoint, ::testing::Range(1, 51),
                         [](const ::testing::TestParamInfo<int>& case_info) {
                           return "Seed" + std::to_string(case_info.param);
                         });

}  // namespace
}  // namespace vornel::testing
