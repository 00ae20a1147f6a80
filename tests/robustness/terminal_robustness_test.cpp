// The real program on a terminal that changes under it: the window resized while read line
// takes the path and while the pass runs, a window smaller than 80x25, and a terminal that goes
// away at the prompt and during the pass. Each run must end, within seconds where the terminal
// is gone, with the data set whole: INDIV2.DAT unchanged, every block of NOTES2.DAT either as it
// was or as the repair makes it, and all of it repaired when the run completes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/program_process.h"
#include "tests/repair/program_run.h"
#include "tests/robustness/long_pass_set.h"
#include "tests/support/generated_set.h"
#include "tests/terminal/tmux/tmux_session.h"
#include "tools/dataset/expected_repair.h"
#include "tools/dataset/generate.h"

namespace vornel::testing {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kEndsWithin{5000};
constexpr milliseconds kLongPassEnds{120000};
constexpr const char* kSizeNotice = "Please make this terminal at least 80 columns wide";

// The process's state letter from /proc ('T' when stopped); '\0' once it is gone.
char state_of(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return '\0';
  std::size_t name_end = line.rfind(')');
  return name_end == std::string::npos || name_end + 2 >= line.size() ? '\0' : line[name_end + 2];
}

// True once the process is gone or has exited and waits to be reaped.
bool has_ended(int pid) {
  const char state = state_of(pid);
  return state == '\0' || state == 'Z' || state == 'X';
}

bool ends_within(int pid, milliseconds timeout) {
  auto give_up = std::chrono::steady_clock::now() + timeout;
  while (!has_ended(pid)) {
    if (std::chrono::steady_clock::now() >= give_up) return false;
    std::this_thread::sleep_for(milliseconds{20});
  }
  return true;
}

// Every block as it was or as the repair leaves it; nothing written past the repair's end.
::testing::AssertionResult old_or_repaired(const dataset::Bytes& before,
                                           const dataset::Bytes& repaired,
                                           const dataset::Bytes& after) {
  if (after.size() != before.size() && after.size() != repaired.size()) {
    return ::testing::AssertionFailure() << "NOTES2.DAT is " << after.size() << " bytes long";
  }
  for (std::size_t at = 0; at < after.size(); at += dataset::kBlockSize) {
    auto block = [&](const dataset::Bytes& bytes) {
      auto from = std::min(at, bytes.size()), to = std::min(at + dataset::kBlockSize, bytes.size());
      return dataset::Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                            bytes.begin() + static_cast<std::ptrdiff_t>(to));
    };
    if (block(after) != block(before) && block(after) != block(repaired)) {
      return ::testing::AssertionFailure()
             << "record " << at / dataset::kBlockSize + 1 << " is neither old nor repaired";
    }
  }
  return ::testing::AssertionSuccess();
}

dataset::DataSet small_set() {
  return generated_set(17, 60).set;
}

class TerminalRobustness : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  }

  // Starts the program in a window of this size over the data set. The wrapper around it
  // ignores hangups so that it can note the exit status after the terminal is gone; the
  // program sets its own handling. prefix: a command to run the program under.
  void start(const dataset::DataSet& set, int columns = 80, int rows = 25,
             const std::string& prefix = "") {
    data_ = set;
    write_set(folder_, set);
    session_.emplace(columns, rows);
    session_->run("trap '' HUP; sh -c 'echo $$ > pid; exec " + prefix + program_path() +
                      "'; echo $? > status",
                  {}, folder_.typed());
    ASSERT_TRUE(wait_for_file("pid")) << session_->screen_text();
  }

  bool wait_for_file(const std::string& name, milliseconds timeout = kEndsWithin) {
    auto give_up = std::chrono::steady_clock::now() + timeout;
    while (file_text(folder_.typed() + "/" + name).empty()) {
      if (std::chrono::steady_clock::now() >= give_up) return false;
      std::this_thread::sleep_for(milliseconds{20});
    }
    return true;
  }

  int pid() { return std::stoi(file_text(folder_.typed() + "/pid")); }

  // Stops the program where it is, so that the test acts while the pass still runs however
  // fast the machine: the data set only has to outlast the wait for the screen that shows the
  // pass has begun. False when the run had ended already (the data set is too small).
  bool hold_program() {
    const int program = pid();
    kill(program, SIGSTOP);
    auto give_up = std::chrono::steady_clock::now() + kEndsWithin;
    while (state_of(program) != 'T') {
      if (has_ended(program)) return false;
      if (std::chrono::steady_clock::now() >= give_up) {
        kill(program, SIGCONT);  // not left stopped behind a failed test
        return false;
      }
      std::this_thread::sleep_for(milliseconds{5});
    }
    return true;
  }
  void release_program() { kill(pid(), SIGCONT); }

  // The program's exit status as its wrapper saw it; -1 when it noted none in time.
  int exit_status(milliseconds timeout = kEndsWithin) {
    if (!wait_for_file("status", timeout)) return -1;
    return std::stoi(file_text(folder_.typed() + "/status"));
  }

  void pass_banner() {
    ASSERT_TRUE(session_->wait_for_text("Press any key to continue")) << session_->screen_text();
    session_->send_keys({"Space"});
    ASSERT_TRUE(session_->wait_for_text("Enter Drive:")) << session_->screen_text();
  }

  void type_path() {
    session_->send_text(folder_.typed());
    session_->send_keys({"Enter"});
  }

  // Types keys one at a time where the program cannot show them, each dropped with a beep.
  void type_unseen(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
      const int bells = session_->bells();
      session_->send_keys({key});
      ASSERT_TRUE(session_->wait_for_bells(bells)) << "no beep for " << key;
    }
  }

  std::string row(int n) {
    std::vector<std::string> rows = session_->screen();
    return n <= static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(n - 1)] : "";
  }

  void expect_repaired() {
    dataset::DataSet after = read_set(folder_);
    EXPECT_EQ(after.individuals, data_.individuals) << "INDIV2.DAT changed";
    EXPECT_TRUE(after.notes == dataset::expected_repair(data_).notes) << "NOTES2.DAT not repaired";
  }

  void expect_intact() {
    dataset::DataSet after = read_set(folder_);
    EXPECT_EQ(after.individuals, data_.individuals) << "INDIV2.DAT changed";
    EXPECT_TRUE(old_or_repaired(data_.notes, dataset::expected_repair(data_).notes, after.notes));
  }

  TempFolder folder_;
  dataset::DataSet data_;
  std::optional<TmuxSession> session_;
};

const std::string kPrompt = "Enter Drive:\\path of your PAF Data Files: ";

TEST_F(TerminalRobustness, ResizeDuringReadLineKeepsTheEntry) {
  start(small_set());
  pass_banner();
  const std::string path = folder_.typed();
  const std::string half = path.substr(0, path.size() / 2);
  session_->send_text(half);
  ASSERT_TRUE(session_->wait_for_text(kPrompt + half)) << session_->screen_text();

  session_->resize(100, 30);
  ASSERT_TRUE(session_->wait_for_text(kPrompt + half)) << session_->screen_text();
  session_->resize(60, 20);
  ASSERT_TRUE(session_->wait_for_text(kSizeNotice)) << session_->screen_text();
  // Keys typed while the notice hides the entry are dropped, each with a beep.
  type_unseen({"x", "Enter"});
  session_->resize(80, 25);
  ASSERT_TRUE(session_->wait_for_text(kPrompt + half)) << session_->screen_text();
  EXPECT_EQ(row(1), kPrompt + half);
  PaneCursor cursor = session_->cursor();
  EXPECT_EQ(cursor.x, static_cast<int>(kPrompt.size() + half.size()));
  EXPECT_EQ(cursor.y, 0);

  session_->send_text(path.substr(half.size()));
  session_->send_keys({"Enter"});
  ASSERT_TRUE(session_->wait_for_text("**** ALL DONE ****")) << session_->screen_text();
  EXPECT_EQ(exit_status(), 0);
  expect_repaired();
}

TEST_F(TerminalRobustness, ResizeDuringThePassRedrawsAndTheRepairCompletes) {
  start(long_pass_set(60, 16000));
  pass_banner();
  type_path();
  ASSERT_TRUE(session_->wait_for_text("**** STANDBY ****")) << session_->screen_text();
  ASSERT_TRUE(hold_program()) << "the pass ended before the window could be resized";
  session_->resize(60, 20);
  release_program();
  ASSERT_TRUE(session_->wait_for_text(kSizeNotice)) << session_->screen_text();
  ASSERT_TRUE(hold_program()) << "the pass ended while the size notice stood";
  session_->resize(90, 30);
  release_program();
  ASSERT_TRUE(session_->wait_for_text("Checking Notes for RIN#")) << session_->screen_text();
  ASSERT_TRUE(session_->wait_for_text("**** ALL DONE ****", kLongPassEnds))
      << session_->screen_text();
  EXPECT_EQ(exit_status(), 0);
  expect_repaired();
}

// A window too small from the start, by much or by one row and column; keys typed before it is
// made larger neither end the banner nor reach the entry.
struct SmallWindow {
  int columns;
  int rows;
};

void PrintTo(const SmallWindow& c, std::ostream* out) {
  *out << c.columns << "x" << c.rows;
}

class SmallWindowTest : public TerminalRobustness,
                        public ::testing::WithParamInterface<SmallWindow> {};

TEST_P(SmallWindowTest, AsksForMoreDropsTheKeysTypedBlindAndThenGoesOn) {
  const SmallWindow size = GetParam();
  start(small_set(), size.columns, size.rows);
  ASSERT_TRUE(session_->wait_for_text(kSizeNotice)) << session_->screen_text();
  const std::string now = "It is " + std::to_string(size.columns) + " columns by " +
                          std::to_string(size.rows) + " rows now.";
  std::string notice = session_->screen_text();  // its lines wrapped at the window's width
  std::replace(notice.begin(), notice.end(), '\n', ' ');
  EXPECT_NE(notice.find(now), std::string::npos) << notice;
  EXPECT_EQ(session_->screen_text().find("VORNEL10.EXE"), std::string::npos);
  type_unseen({"Space", "c", ":", "Enter"});
  session_->resize(80, 25);
  ASSERT_TRUE(session_->wait_for_text("Press any key to continue")) << session_->screen_text();
  EXPECT_EQ(row(5), std::string(29, ' ') + "VORNEL10.EXE");
  session_->send_keys({"Space"});
  ASSERT_TRUE(session_->wait_for_text("Enter Drive:")) << session_->screen_text();
  EXPECT_EQ(row(1), "Enter Drive:\\path of your PAF Data Files:");
  type_path();
  ASSERT_TRUE(session_->wait_for_text("**** ALL DONE ****")) << session_->screen_text();
  EXPECT_EQ(exit_status(), 0);
  expect_repaired();
}

INSTANTIATE_TEST_SUITE_P(Robustness, SmallWindowTest,
                         ::testing::Values(SmallWindow{60, 20}, SmallWindow{79, 24}),
                         [](const auto& case_info) {
                           return std::to_string(case_info.param.columns) + "x" +
                                  std::to_string(case_info.param.rows);
                         });

// A terminal that cannot be made larger does not hold the user: Ctrl-C at the notice ends the
// run as an interrupt would, before anything is opened.
TEST_F(TerminalRobustness, CtrlCAtTheSizeNoticeEndsTheRun) {
  start(small_set(), 79, 24);
  ASSERT_TRUE(session_->wait_for_text(kSizeNotice)) << session_->screen_text();
  std::string notice = session_->screen_text();  // its lines wrapped at the window's width
  std::replace(notice.begin(), notice.end(), '\n', ' ');
  EXPECT_NE(notice.find("While it waits for a key, Ctrl-C ends the program."), std::string::npos)
      << notice;
  session_->send_keys({"C-c"});
  EXPECT_EQ(exit_status(), 130);
  EXPECT_TRUE(read_set(folder_).notes == data_.notes) << "NOTES2.DAT changed";
}

// The terminal goes away with a hangup signal (the usual case), or only its side is closed
// while the program runs in a session of its own, so that no signal comes.
struct Disappearance {
  const char* name;
  const char* prefix;
};

void PrintTo(const Disappearance& c, std::ostream* out) {
  *out << c.name;
}

const Disappearance kDisappearances[] = {
    {"WithAHangup", ""},
    {"WithoutASignal", "setsid -w "},
};

class TerminalGone : public TerminalRobustness,
                     public ::testing::WithParamInterface<Disappearance> {};

TEST_P(TerminalGone, AtThePromptTheRunEndsAndTouchesNothing) {
  start(small_set(), 80, 25, GetParam().prefix);
  pass_banner();
  session_->send_text("c:\\pa");
  ASSERT_TRUE(session_->wait_for_text(kPrompt + "c:\\pa")) << session_->screen_text();
  const int program = pid();
  session_->tmux({"kill-server"});
  EXPECT_TRUE(ends_within(program, kEndsWithin)) << "the program still runs";
  EXPECT_EQ(exit_status(), 128 + SIGHUP);
  dataset::DataSet after = read_set(folder_);
  EXPECT_TRUE(after.individuals == data_.individuals && after.notes == data_.notes);
}

TEST_P(TerminalGone, DuringThePassTheRunEndsWithTheDataWhole) {
  start(long_pass_set(60, 16000), 80, 25, GetParam().prefix);
  pass_banner();
  type_path();
  ASSERT_TRUE(session_->wait_for_text("Checking Notes for RIN#")) << session_->screen_text();
  const int program = pid();
  ASSERT_TRUE(hold_program()) << "the pass ended before the terminal could go";
  session_->tmux({"kill-server"});
  release_program();
  // Without a signal nothing tells the pass that the terminal is gone: it may finish first.
  const bool signalled = std::string(GetParam().prefix).empty();
  EXPECT_TRUE(ends_within(program, signalled ? kEndsWithin : kLongPassEnds))
      << "the program still runs";
  const int status = exit_status();
  if (signalled) {
    EXPECT_EQ(status, 128 + SIGHUP);
  }
  if (status == 0) {
    expect_repaired();
  } else {
    EXPECT_EQ(status, 128 + SIGHUP);
    expect_intact();
  }
}

INSTANTIATE_TEST_SUITE_P(Robustness, TerminalGone, ::testing::ValuesIn(kDisappearances),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace
}  // namespace vornel::testing
