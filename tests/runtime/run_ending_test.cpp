// The endings of a run: what each prints, in which order it closes the files and waits at the
// closing prompt, and the exit status (or signal) it ends with.
#include "services/ending/run_ending.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "services/files/host_file_system.h"
#include "services/runtime/error_state.h"
#include "services/runtime/interrupts.h"
#include "services/runtime/run_error.h"
#include "tests/repair/case_name.h"
#include "tests/repair/program_run.h"
#include "tests/support/fault_injecting_host.h"
#include "tests/support/native_host.h"
#include "tests/support/recording_sink.h"
#include "tests/support/scripted_keys.h"

namespace vornel::testing {
namespace {

// Keys that log the closing prompt's steps, and whether files were open at its wait. The user
// presses a key once the prompt is shown.
class WatchingKeys : public fakes::ScriptedKeys {
 public:
  WatchingKeys(bool terminal, FaultInjectingHostFileSystem& host)
      : ScriptedKeys(terminal), host_(host) {}
  // The key must be typed after the base class has dropped the queue, or it would be dropped too.
  // It stands for the user's answer and is what the following wait takes.
  void discard_typeahead() override {
    ScriptedKeys::discard_typeahead();
    log.push_back("discard");
    type({"z"});
  }
  KeyRead wait() override {
    // The descriptors are counted at the moment of waiting, so a prompt shown before the files are
    // closed leaves a different log entry and fails the comparison with "wait".
    log.push_back(host_.open_descriptors() == 0 ? "wait" : "wait with files open");
    return ScriptedKeys::wait();
  }
  std::vector<std::string> log;

 private:
  FaultInjectingHostFileSystem& host_;
};

// Members are built in the order declared, whatever the constructor's list says: host before keys,
// and sink, keys and errors before the console and files that are given them. Keep that order when
// adding or moving a member.
struct Ending {
  TempFolder folder;
  NativeTestHost posix;
  FaultInjectingHostFileSystem host{posix};
  WatchingKeys keys;
  fakes::RecordingSink sink;
  ErrorState errors;
  Console console{sink, keys, errors};
  RecordFiles files{host, errors};
  std::ostringstream notices;  // standard error

  Ending(bool input_terminal, bool output_terminal)
      : keys(input_terminal, host), sink(output_terminal) {}

  // Runs the body with a file open, as the program would have one.
  RunOutcome run(const std::function<void(Ending&)>& body) {
    return RunEnding(console, files, errors, std::chrono::milliseconds{0}, notices).run([&] {
      // Opened inside the guarded call and before the body, so that even a body that throws at
      // once leaves a descriptor for the ending to close. Without it the checks for zero open
      // descriptors would prove nothing.
      files.open_file("R", 3, folder.typed() + "/SOME.DAT", 16);
      body(*this);
    });
  }
};

// One site serves both the failing calls and the expected reports, so the printed address can be
// compared exactly. It must be defined before the two constants below, which read it during their
// own initialisation.
const Site kBadCursor = Site::current();

struct EndingCase {
  const char* name;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
  // raw bytes.
  friend void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }
  std::function<void(Ending&)> body;
  int status;
  int signal;
  std::string printed;  // what the ending itself writes, before any closing prompt
  bool prompts;         // when both streams are the terminal
  bool input_ended;     // the notice of the end of input goes to standard error
};

const std::string kReportOfBadCursor =
    "\r\nIllegal function call in line 10 of module VORNEL12 at address " +
    code_place_text(code_place_of(kBadCursor)) + "\r\n";

// Only the two errors and the break expect the closing prompt. A signal expects status 1 together
// with its own number, while the other rows have 0 as the signal, meaning none.
const EndingCase kEndings[] = {
    {"Returned", [](Ending&) {}, 0, 0, "", false, false},
    {"EndRun", [](Ending&) { end_run(); }, 0, 0, "", false, false},
    {"InputEnded", [](Ending&) { throw InputEnded{}; }, 1, 0, "", false, true},
    {"ErrorBeforeTheTrapIsArmed",
     [](Ending& e) {
       // The trap is not armed here, so the error goes straight to the report, which names the
       // statement begun last, 10.
       e.errors.begin_statement(10);
       e.console.position_cursor(0, 1, kBadCursor);
     },
     1, 0, kReportOfBadCursor, true, false},
    {"ErrorWhileTheHandlerRuns",
     [](Ending& e) {
       e.errors.arm_trap();
       e.errors.begin_statement(130);
       // Takes the first error into the handler, so that the one at statement 400 cannot be
       // trapped and the report names 400, not 130. A failed assertion leaves only this lambda;
       // the run would then end as a plain return with status 0.
       ASSERT_TRUE(e.errors.offer_to_trap(63));
       e.errors.begin_statement(400);
       e.console.position_cursor(0, 1, kBadCursor);
     },
     1, 0,
     "\r\nIllegal function call in line 400 of module VORNEL12 at address " +
         code_place_text(code_place_of(kBadCursor)) + "\r\n",
     true, false},
    {"Break", [](Ending&) { throw BreakTyped{}; }, 1, 0, "", true, false},
    {"Signal", [](Ending&) { throw Interrupted{SIGTERM}; }, 1, SIGTERM, "", false, false},
};

class RunEndings : public ::testing::TestWithParam<EndingCase> {};

TEST_P(RunEndings, ReportCloseThenPromptOnTheTerminal) {
  const EndingCase& c = GetParam();
  Ending ending(true, true);
  RunOutcome outcome = ending.run(c.body);

  EXPECT_EQ(outcome.exit_status, c.status);
  EXPECT_EQ(outcome.signal, c.signal);
  // Closing is checked at both levels: the record files' own view and the descriptors the host
  // still holds.
  EXPECT_FALSE(ending.files.any_open());
  EXPECT_EQ(ending.host.open_descriptors(), 0u);
  std::string expected = c.printed;
  if (c.prompts) expected += "\r\nHit any key to return to system\r\n";
  EXPECT_EQ(ending.sink.stream(), expected);
  std::vector<std::string> steps;
  if (c.prompts) steps = {"discard", "wait"};
  EXPECT_EQ(ending.keys.log, steps);
  EXPECT_EQ(ending.notices.str(), c.input_ended ? std::string(kInputEndedNotice) + "\n" : "");
}

TEST_P(RunEndings, NoPromptUnlessBothStreamsAreTheTerminal) {
  const EndingCase& c = GetParam();
  // The three pairs other than both true. A report is still written to the sink in each; an empty
  // log shows that neither the discard nor the wait was reached.
  for (auto [input, output] : {std::pair{false, true}, {true, false}, {false, false}}) {
    Ending ending(input, output);
    RunOutcome outcome = ending.run(c.body);
    EXPECT_EQ(outcome.exit_status, c.status);
    EXPECT_EQ(ending.sink.stream(), c.printed);
    EXPECT_TRUE(ending.keys.log.empty());
    EXPECT_EQ(ending.host.open_descriptors(), 0u);
    EXPECT_EQ(ending.notices.str(), c.input_ended ? std::string(kInputEndedNotice) + "\n" : "");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RunEndings, ::testing::ValuesIn(kEndings), CaseName{});

TEST(RunEnding, KeysTypedBeforeThePromptDoNotDismissIt) {
  Ending ending(true, true);
  ending.keys.type({"a", "b", "\r"});
  RunOutcome outcome = ending.run([](Ending&) { throw BreakTyped{}; });
  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_EQ(ending.keys.log, (std::vector<std::string>{"discard", "wait"}));
  // The discard drops the three early keys and types "z", which the wait takes: 3, 0, 1, then 0
  // left. Any early key that survived the discard would still be counted here.
  EXPECT_EQ(ending.keys.keys_left(), 0u);
}

TEST(RunEnding, NormalEndClearsTheErrorNumber) {
  Ending ending(true, true);
  RunOutcome outcome = ending.run([](Ending& e) {
    // A number other than 0, so that the 0 found afterwards shows that the ending cleared it.
    e.errors.set_error_number(53);
    end_run();
  });
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_EQ(ending.errors.error_number(), 0);
}

TEST(RunEnding, AFileThatCannotBeClosedIsNoNormalEnd) {
  Ending ending(false, false);
  RunOutcome outcome = ending.run([](Ending& e) {
    // Set after the file is open, so the failure meets the closing done by the ending. What began
    // as a normal end with status 0 becomes a reported error with status 1, and the descriptor
    // must be gone all the same.
    e.host.fail(HostCall::kClose, 1, EIO);
    end_run();
  });
  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_NE(ending.sink.stream().find(" of module VORNEL12 at address "), std::string::npos);
  EXPECT_EQ(ending.host.open_descriptors(), 0u);
}

// A script's path line refused: files closed, no prompt, the reason on standard error.
TEST(RunEnding, ARefusedLineEndsWithStatus2AndItsReason) {
  for (auto [input, output] : {std::pair{false, true}, {false, false}}) {
    Ending ending(input, output);
    RunOutcome outcome =
        ending.run([](Ending&) { throw LineRefused{"line 2 of the input is odd"}; });
    EXPECT_EQ(outcome.exit_status, exit_status::kLineRefused);
    EXPECT_EQ(outcome.signal, 0);
    EXPECT_EQ(ending.host.open_descriptors(), 0u);
    EXPECT_EQ(ending.sink.stream(), "");
    EXPECT_EQ(ending.notices.str(),
              "vornel10: line 2 of the input is odd" + std::string(kLineRefusedEnd) + "\n");
  }
}

// Keys whose closing-prompt steps meet a terminating signal, as the terminal's keys do when
// one comes during the discard of the keys typed ahead or during the wait.
class SignalledKeys : public fakes::ScriptedKeys {
 public:
  explicit SignalledKeys(bool at_discard) : ScriptedKeys(true), at_discard_(at_discard) {}
  // When the signal is meant for the wait, this does nothing and lets the prompt go on to wait(),
  // which throws in either case.
  void discard_typeahead() override {
    if (at_discard_) throw Interrupted{kHangupSignal};
  }
  KeyRead wait() override { throw Interrupted{kHangupSignal}; }

 private:
  bool at_discard_;
};

TEST(RunEnding, ASignalAtTheClosingPromptEndsAsThatSignalWithTheFilesClosed) {
  for (bool at_discard : {true, false}) {
    SCOPED_TRACE(at_discard ? "at the discard" : "in the wait");
    // Both bodies lead to the closing prompt, one by a break and one by a fatal error with no trap
    // armed. A body that returned normally would never reach the keys, and no signal would be
    // raised.
    for (auto body : std::vector<std::function<void()>>{[] { throw BreakTyped{}; },
                                                        [] { raise_error(error::kNoResume); }}) {
      TempFolder folder;
      NativeTestHost posix;
      FaultInjectingHostFileSystem host{posix};
      SignalledKeys keys(at_discard);
      fakes::RecordingSink sink(true);
      ErrorState errors;
      Console console{sink, keys, errors};
      RecordFiles files{host, errors};
      RunOutcome outcome = RunEnding(console, files, errors, std::chrono::milliseconds{0}).run([&] {
        files.open_file("R", 3, folder.typed() + "/SOME.DAT", 16);
        body();
      });
      // The signal arises while another ending is already under way and must replace it in the
      // outcome.
      EXPECT_EQ(outcome.signal, kHangupSignal);
      EXPECT_EQ(host.open_descriptors(), 0u);
    }
  }
}

}  // namespace
}  // namespace vornel::testing
