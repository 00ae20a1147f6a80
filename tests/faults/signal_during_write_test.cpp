// A terminating signal that comes while a notes record is being written, caught by the
// program's own handlers: the write goes through whole, nothing after it is written, every
// file is closed, and the process then dies of that signal. Each run is made in a child
// process, since the handlers and the signal belong to the whole process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <string>

#include "services/platform/posix/signal_handlers.h"
#include "services/runtime/interrupts.h"
#include "tests/faults/whole_run.h"
#include "tests/support/fault_injecting_host.h"
#include "tools/dataset/expected_repair.h"

namespace vornel::testing {
namespace {

struct SignalCase {
  const char* name;
  int signal;
  int write;  // the write of a notes record under way when the signal comes, from 1
};

// What the child found, sent to the parent before the child dies.
struct ChildReport {
  int signal_of_outcome = 0;
  std::size_t open_descriptors = 0;
  bool notes_as_expected = false;
  bool no_report_shown = false;
};

// NOTES2.DAT once the first `writes` records of a whole repair are written.
dataset::Bytes first_writes(const dataset::DataSet& set, const std::vector<int>& order,
                            int writes) {
  const dataset::Bytes repaired = dataset::expected_repair(set).notes;
  dataset::Bytes notes = set.notes;
  for (int i = 0; i < writes; ++i) {
    std::size_t start =
        static_cast<std::size_t>(order[static_cast<std::size_t>(i)] - 1) * dataset::kBlockSize;
    std::copy_n(repaired.begin() + static_cast<std::ptrdiff_t>(start), dataset::kBlockSize,
                notes.begin() + static_cast<std::ptrdiff_t>(start));
  }
  return notes;
}

// In the child: a whole run whose nth notes write is under way when the signal comes.
[[noreturn]] void run_child(const SignalCase& c, const dataset::DataSet& set,
                            const dataset::Bytes& expected, int report_fd) {
  install_interrupt_handlers();
  ChildReport report;
  {
    WholeRun whole;
    RunRecord run = whole.run(set, {}, [&c](const LoggedCall& call) {
      if (call.kind == HostCall::kPwrite && call.nth == c.write) raise(c.signal);
    });
    report = {run.outcome.signal, run.open_descriptors, run.after.notes == expected,
              run.transcript.find("No RESUME") == std::string::npos};
  }
  [[maybe_unused]] auto sent = write(report_fd, &report, sizeof report);
  close(report_fd);
  if (report.signal_of_outcome != 0) die_of_signal(report.signal_of_outcome);
  _exit(0);
}

class SignalDuringAWrite : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalDuringAWrite, FinishesTheWriteClosesTheFilesAndDiesOfTheSignal) {
  const SignalCase& c = GetParam();
  const dataset::Generated data = small_set();
  const std::vector<int> order = written_records(WholeRun().run(data.set).log);
  ASSERT_GT(order.size(), static_cast<std::size_t>(c.write));
  const dataset::Bytes expected = first_writes(data.set, order, c.write);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    run_child(c, data.set, expected, fds[1]);
  }
  close(fds[1]);
  ChildReport report;
  ssize_t got = read(fds[0], &report, sizeof report);
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(got, static_cast<ssize_t>(sizeof report)) << "the child sent no report";
  EXPECT_EQ(report.signal_of_outcome, c.signal);
  EXPECT_EQ(report.open_descriptors, 0u) << "a file was left open";
  EXPECT_TRUE(report.notes_as_expected) << "not exactly the writes up to the signal were made";
  EXPECT_TRUE(report.no_report_shown);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "status " << status;
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringAWrite,
                         ::testing::Values(SignalCase{"TerminateAtTheFirstWrite", SIGTERM, 1},
                                           SignalCase{"TerminateLater", SIGTERM, 7},
                                           SignalCase{"HangUp", SIGHUP, 4},
                                           SignalCase{"Interrupt", SIGINT, 4}),
                         [](const ::testing::TestParamInfo<SignalCase>& case_info) {
                           return std::string(case_info.param.name);
                         });

}  // namespace
}  // namespace vornel::testing
