// The real program on a terminal (tmux, 80x25) at the edges of its ending: a terminating signal
// at the closing prompt, after a break and after a fatal report, at several delays from the
// moment the prompt shows (inside its pause, at its discard of the keys typed ahead, in its key
// wait); and the stop of job control (SIGTSTP) while the program holds the terminal and while
// it gives it back. Each run must die of the signal or end as it would have, with the
// terminal's modes (stty -g) as they were before.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "tests/e2e/program_process.h"
#include "tests/repair/program_run.h"
#include "tests/support/watched_run.h"
#include "tests/terminal/tmux/tmux_session.h"
#include "tools/dataset/generate.h"

namespace vornel::testing {
namespace {

using std::chrono::milliseconds;

constexpr const char* kClosingPrompt = "Hit any key to return to system";

std::optional<int> number_in(const std::string& file) {
  for (int i = 0; i < 500; ++i) {
    std::string text = file_text(file);
    if (!text.empty() && text.back() == '\n') return std::stoi(text);
    std::this_thread::sleep_for(milliseconds{10});
  }
  return std::nullopt;
}

// The process's state letter from /proc ('T' when stopped); '\0' once it is gone.
char state_of(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return '\0';
  std::size_t name_end = line.rfind(')');
  return name_end == std::string::npos || name_end + 2 >= line.size() ? '\0' : line[name_end + 2];
}

bool reaches_state(int pid, char state, milliseconds timeout = milliseconds{5000}) {
  auto give_up = std::chrono::steady_clock::now() + timeout;
  while (state_of(pid) != state) {
    if (std::chrono::steady_clock::now() >= give_up) return false;
    std::this_thread::sleep_for(milliseconds{5});
  }
  return true;
}

enum class Ending { kBreak, kFatalReport };

struct ClosingCase {
  const char* name;
  Ending ending;
  int signal;
  int delay_ms;  // from the moment the prompt shows
  friend void PrintTo(const ClosingCase& c, std::ostream* os) { *os << c.name; }
};

class SignalAtTheClosingPrompt : public ::testing::TestWithParam<ClosingCase> {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    if (driving_windows_program()) GTEST_SKIP() << "Windows programs get no POSIX signals";
  }
  std::string file(const char* name) const { return folder_.typed() + "/" + name; }

  TempFolder folder_;
};

TEST_P(SignalAtTheClosingPrompt, DiesOfTheSignalWithTheTerminalsModesKept) {
  const ClosingCase& c = GetParam();
  dataset::GenerateOptions options;
  options.seed = 5;
  options.individuals = 60;
  options.damage.bad_pointers = 1;
  write_set(folder_, dataset::generate(options).set);
  TmuxSession session;
  session.run(watched_line(program_path()), {}, folder_.typed());
  ASSERT_TRUE(session.wait_for_text("Press any key to continue")) << session.screen_text();
  std::optional<int> pid = number_in(file("pid"));
  ASSERT_TRUE(pid.has_value());
  session.send_keys({"Space"});
  ASSERT_TRUE(session.wait_for_text("Enter Drive:")) << session.screen_text();
  if (c.ending == Ending::kBreak) {
    session.send_keys({"C-c"});
  } else {
    session.send_text(folder_.typed());
    session.send_keys({"Enter"});
  }
  ASSERT_TRUE(session.wait_for_text(kClosingPrompt)) << session.screen_text();
  std::this_thread::sleep_for(milliseconds{c.delay_ms});
  kill(*pid, c.signal);

  ASSERT_TRUE(session.wait_for_exit().has_value()) << session.screen_text();
  EXPECT_EQ(file_text(file("status")), std::to_string(128 + c.signal) + "\n")
      << session.screen_text();
  EXPECT_EQ(file_text(file("before")), file_text(file("after"))) << "the terminal's modes changed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignalAtTheClosingPrompt,
    ::testing::Values(ClosingCase{"TerminateAtOnceAfterABreak", Ending::kBreak, SIGTERM, 0},
                      ClosingCase{"HangUpInThePauseAfterABreak", Ending::kBreak, SIGHUP, 60},
                      ClosingCase{"TerminateAtTheDiscardAfterABreak", Ending::kBreak, SIGTERM, 230},
                      ClosingCase{"InterruptInTheKeyWaitAfterABreak", Ending::kBreak, SIGINT, 500},
                      ClosingCase{"HangUpAtOnceAfterAReport", Ending::kFatalReport, SIGHUP, 0},
                      ClosingCase{"TerminateAtTheDiscardAfterAReport", Ending::kFatalReport,
                                  SIGTERM, 250}),
    [](const ::testing::TestParamInfo<ClosingCase>& case_info) {
      return std::string(case_info.param.name);
    });

// Job control needs a shell that controls it: an interactive bash in the window runs the
// program as its foreground job, as a user's shell does.
class StopOnTheTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    if (driving_windows_program()) GTEST_SKIP() << "Windows programs get no POSIX signals";
    if (std::system("command -v bash >/dev/null 2>&1") != 0) GTEST_SKIP() << "no bash";
    session_.run("env -i TERM=tmux-256color PATH=/usr/bin:/bin HOME=" + folder_.typed() +
                     " PS1=ready: bash --norc --noprofile -i",
                 {}, folder_.typed());
    ASSERT_TRUE(session_.wait_for_text("ready:")) << session_.screen_text();
  }
  std::string file(const char* name) const { return folder_.typed() + "/" + name; }
  // Types a command line at the shell's prompt.
  void type(const std::string& line) {
    session_.send_text(line);
    session_.send_keys({"Enter"});
  }
  // Runs the program as the shell's foreground job; its process number once the banner shows.
  std::optional<int> start_program() {
    type("sh -c 'echo $$ > pid; exec " + program_path() + "'");
    if (!session_.wait_for_text("Press any key to continue")) return std::nullopt;
    return number_in(file("pid"));
  }
  // Goes on from the banner, breaks at the path prompt and answers the closing prompt.
  bool break_at_the_path_prompt() {
    session_.send_keys({"Space"});
    if (!session_.wait_for_text("Enter Drive:")) return false;
    session_.send_keys({"C-c"});
    if (!session_.wait_for_text(kClosingPrompt)) return false;
    std::this_thread::sleep_for(milliseconds{400});
    session_.send_keys({"Space"});
    return true;
  }
  std::string modes(const char* name) {
    type(std::string("stty -g > ") + name);
    for (int i = 0; i < 250 && file_text(file(name)).empty(); ++i) {
      std::this_thread::sleep_for(milliseconds{20});
    }
    return file_text(file(name));
  }

  TempFolder folder_;
  TmuxSession session_;
};

TEST_F(StopOnTheTerminal, TheTerminalIsTheShellsWhileStoppedAndTheScreenComesBackOnContinue) {
  const std::string before = modes("before");
  ASSERT_FALSE(before.empty());
  const std::optional<int> pid = start_program();
  ASSERT_TRUE(pid.has_value()) << session_.screen_text();

  kill(*pid, SIGTSTP);
  ASSERT_TRUE(reaches_state(*pid, 'T')) << session_.screen_text();
  ASSERT_TRUE(session_.wait_for_text("Stopped")) << session_.screen_text();
  EXPECT_EQ(modes("stopped"), before) << "the terminal was left in the program's modes";

  session_.tmux({"clear-history"});
  type("fg");
  ASSERT_TRUE(session_.wait_for_text("Press any key to continue")) << session_.screen_text();
  ASSERT_TRUE(break_at_the_path_prompt()) << session_.screen_text();
  ASSERT_TRUE(reaches_state(*pid, '\0')) << session_.screen_text();
  EXPECT_EQ(modes("after"), before);
}

// Stops asked for over and over while the run ends and hands the terminal back: none reaches
// a handler of the curses library, and each one stops the program only where the terminal is
// the shell's.
TEST_F(StopOnTheTerminal, StopsDuringTheHandBackLeaveTheTerminalAsItWas) {
  const std::string before = modes("before");
  ASSERT_FALSE(before.empty());
  const std::optional<int> pid = start_program();
  ASSERT_TRUE(pid.has_value()) << session_.screen_text();
  ASSERT_TRUE(break_at_the_path_prompt()) << session_.screen_text();
  // Each stop is answered by a continue, as a user's fg would, until the program is gone.
  for (int round = 0; round < 200 && state_of(*pid) != '\0'; ++round) {
    kill(*pid, SIGTSTP);
    std::this_thread::sleep_for(milliseconds{2});
    if (state_of(*pid) == 'T') {
      EXPECT_EQ(modes("stopped"), before) << "stopped with the terminal in the program's modes";
      std::remove(file("stopped").c_str());
      type("fg");
    }
  }
  ASSERT_TRUE(reaches_state(*pid, '\0')) << session_.screen_text();
  // The shell's status of the last job, which the last fg (or the program's line) waited for.
  type("echo $? > status");
  std::optional<int> status = number_in(file("status"));
  ASSERT_TRUE(status.has_value()) << session_.screen_text();
  EXPECT_EQ(*status, 1) << "the break's status";
  EXPECT_EQ(modes("after"), before);
}

}  // namespace
}  // namespace vornel::testing
