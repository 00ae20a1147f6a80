// The real program on a terminal (tmux, 80x25) during the pass of a large repair, ended by a
// terminating signal from outside: the shell sees 128 plus the signal's number, the terminal's
// modes are as they were before the program started, the notes file holds only whole records,
// and a second run finishes the repair.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>

#include "tests/e2e/program_process.h"
#include "tests/faults/large_set.h"
#include "tests/faults/notes_comparison.h"
#include "tests/faults/process_watch.h"
#include "tests/repair/program_run.h"
#include "tests/support/watched_run.h"
#include "tests/terminal/tmux/tmux_session.h"
#include "tools/dataset/files.h"

namespace vornel::testing {
namespace {

struct SignalCase {
  const char* name;
  int signal;
};

// The pid the shell in the pane wrote before it became the program.
std::optional<int> pid_in(const std::string& file) {
  for (int i = 0; i < 500; ++i) {
    std::string text = file_text(file);
    if (!text.empty() && text.back() == '\n') return std::stoi(text);
    std::this_thread::sleep_for(std::chrono::milliseconds{10});
  }
  return std::nullopt;
}

class SignalOnTheTerminal : public ::testing::TestWithParam<SignalCase> {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    if (!write_calls_watchable()) {
      GTEST_SKIP() << "this machine's /proc does not tell a process's write calls (/proc/PID/io)";
    }
  }
  std::string file(const char* name) const { return (folder_.path() / name).string(); }
  std::filesystem::path data() const { return folder_.path() / "PAF"; }

  TempFolder folder_;
};

TEST_P(SignalOnTheTerminal, EndsAsTheSignalWithTheTerminalsModesKept) {
  const LargeSet& large = large_set();
  dataset::write_data_set(data(), large.set);
  TmuxSession session;
  session.run(watched_line(program_path()), {}, folder_.typed());
  ASSERT_TRUE(session.wait_for_text("Press any key to continue")) << session.screen_text();
  session.send_keys({"Space"});
  ASSERT_TRUE(session.wait_for_text("Enter Drive:")) << session.screen_text();
  std::optional<int> pid = pid_in(file("pid"));
  ASSERT_TRUE(pid.has_value());
  session.send_text(data().string());
  session.send_keys({"Enter"});
  const long writes = static_cast<long>(large.write_order.size()) / 4;
  ASSERT_TRUE(wait_for_write_calls(*pid, writes)) << session.screen_text();
  kill(*pid, GetParam().signal);

  ASSERT_TRUE(session.wait_for_exit().has_value()) << session.screen_text();
  EXPECT_EQ(file_text(file("status")), std::to_string(128 + GetParam().signal) + "\n");
  EXPECT_EQ(file_text(file("before")), file_text(file("after"))) << "the terminal's modes changed";
  const dataset::DataSet after = dataset::read_data_set(data());
  for (const std::string& fault :
       notes_faults({large.set.notes, large.repaired.notes, large.write_order}, after.notes)) {
    ADD_FAILURE() << fault;
  }
  EXPECT_NE(after.notes, large.repaired.notes) << "the repair was not stopped";

  ProcessEnd rerun = run_program("\n" + data().string() + "\n");
  EXPECT_EQ(rerun.status, 0);
  EXPECT_EQ(dataset::read_data_set(data()).notes, large.repaired.notes);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalOnTheTerminal,
                         ::testing::Values(SignalCase{"Terminate", SIGTERM},
                                           SignalCase{"HangUp", SIGHUP},
                                           SignalCase{"Interrupt", SIGINT}),
                         [](const ::testing::TestParamInfo<SignalCase>& case_info) {
                           return std::string(case_info.param.name);
                         });

}  // namespace
}  // namespace vornel::testing
