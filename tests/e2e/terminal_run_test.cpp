// The real program on a terminal: tmux at 80x25 shows its screens where they belong, the
// closing prompt waits for a key typed after it, a break at the path prompt ends the run, and
// the terminal's modes are the same afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "services/model/screen_model.h"
#include "tests/e2e/program_process.h"
#include "tests/repair/case_name.h"
#include "tests/repair/program_run.h"
#include "tests/support/generated_set.h"
#include "tests/support/watched_run.h"
#include "tests/terminal/tmux/tmux_session.h"
#include "tools/dataset/expected_repair.h"
#include "tools/dataset/files.h"
#include "tools/dataset/generate.h"

namespace vornel::testing {
namespace {

std::string at_column(int column, const std::string& text) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + text;
}

dataset::Generated sample(int bad_pointers = 0) {
  return generated_set(9, 80, {.bad_pointers = bad_pointers});
}

class OnTheTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    session_.emplace();
    // The terminal's modes are kept before and after, to be compared; the program's pid and
    // exit status are kept too.
    session_->run(watched_line(program_shell_line()), {}, folder_.typed());
  }

  // Row n of the window, counted from 1, trailing blanks trimmed.
  std::string row(int n) {
    std::vector<std::string> rows = session_->screen();
    return n <= static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(n - 1)] : "";
  }

  // Ends the run at the path prompt, past the banner.
  void pass_banner() {
    ASSERT_TRUE(session_->wait_for_text("Press any key to continue")) << session_->screen_text();
    session_->send_keys({"F1"});
    ASSERT_TRUE(session_->wait_for_text("Enter Drive:")) << session_->screen_text();
  }

  // Ends the run with a break at the prompt and a key after the closing prompt's pause.
  void break_the_run() {
    session_->send_keys({"C-c"});
    ASSERT_TRUE(session_->wait_for_text("Hit any key to return to system"))
        << session_->screen_text();
    std::this_thread::sleep_for(std::chrono::milliseconds{600});
    session_->send_keys({"Enter"});
    EXPECT_EQ(exit_of_run(), 1);
  }

  void type_path(const std::string& path) {
    session_->send_text(path);
    session_->send_keys({"Enter"});
  }

  // The program's exit status, once the pane's command has ended.
  int exit_of_run() {
    EXPECT_TRUE(session_->wait_for_exit().has_value()) << session_->screen_text();
    EXPECT_EQ(file_text(folder_.typed() + "/before"), file_text(folder_.typed() + "/after"))
        << "the terminal's modes changed";
    std::string status = file_text(folder_.typed() + "/status");
    return status.empty() ? -1 : std::stoi(status);
  }

  TempFolder folder_;
  std::optional<TmuxSession> session_;
};

TEST_F(OnTheTerminal, BannerPromptProgressAndFinalMessage) {
  dataset::Generated data = sample();
  write_set(folder_, data.set);
  ASSERT_TRUE(session_->wait_for_text("Press any key to continue")) << session_->screen_text();
  const std::vector<std::pair<int, std::string>> banner = {
      {5, at_column(30, "VORNEL10.EXE")},
      {6, at_column(25, "Version 1.2, 1 Sep 1994")},
      {7, at_column(16, "vornel10, by the vornel10 developers")},
      {10, "          Removes extraneous characters from last record in each"},
      {11, "          Individuals notepad.  Restores record to original format."},
      {13, "          Press any key to continue....."}};
  for (const auto& [n, text] : banner) EXPECT_EQ(row(n), text) << "row " << n;
  EXPECT_FALSE(session_->cursor().visible);

  session_->send_keys({"Space"});
  ASSERT_TRUE(session_->wait_for_text("Enter Drive:")) << session_->screen_text();
  EXPECT_EQ(row(1), "Enter Drive:\\path of your PAF Data Files:");
  PaneCursor cursor = session_->cursor();
  EXPECT_EQ(cursor.x, 42);
  EXPECT_EQ(cursor.y, 0);
  EXPECT_TRUE(cursor.visible);

  type_path(folder_.typed());
  ASSERT_TRUE(session_->wait_for_text("**** ALL DONE ****")) << session_->screen_text();
  EXPECT_EQ(exit_of_run(), 0);
  // The progress screen stays on the terminal after the end: its rows two apart.
  dataset::RepairResult model = dataset::expected_repair(data.set);
  std::vector<std::string> rows = session_->screen();
  auto standby = std::find(rows.begin(), rows.end(), at_column(32, "**** STANDBY ****"));
  ASSERT_GE(std::distance(standby, rows.end()), 5) << session_->screen_text();
  EXPECT_EQ(standby[2],
            at_column(26, "Checking Notes for RIN#  " + std::to_string(model.repaired.back())));
  EXPECT_EQ(standby[4], at_column(32, "**** ALL DONE ****"));
  EXPECT_EQ(read_set(folder_).notes, model.notes);
}

TEST_F(OnTheTerminal, NotFoundScreenIgnoresOtherKeysAndQuits) {
  pass_banner();
  type_path(folder_.typed());
  ASSERT_TRUE(session_->wait_for_text("Press <R>enter or <Q>uit")) << session_->screen_text();
  EXPECT_EQ(row(1), "Enter Drive:\\path of your PAF Data Files: " + folder_.typed());
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(row(3), "NOTES2.DAT not found in " + folder_.typed() + "\\");
  EXPECT_EQ(row(4), "");
  EXPECT_EQ(row(5), "Press <R>enter or <Q>uit");
  PaneCursor cursor = session_->cursor();
  EXPECT_EQ(cursor.y, 5);
  EXPECT_EQ(cursor.x, 0);
  session_->send_keys({"x", "F2", "Enter"});
  EXPECT_FALSE(session_->wait_for_exit(std::chrono::milliseconds{300}).has_value());
  session_->send_keys({"q"});
  EXPECT_EQ(exit_of_run(), 0);
}

TEST_F(OnTheTerminal, FatalReportWaitsAtTheClosingPromptForAKeyTypedAfterIt) {
  write_set(folder_, sample(1).set);
  pass_banner();
  type_path(folder_.typed());
  session_->send_text("abc");  // typed ahead: these must not dismiss the prompt
  ASSERT_TRUE(session_->wait_for_text("Hit any key to return to system"))
      << session_->screen_text();
  EXPECT_NE(session_->screen_text().find("No RESUME in line 400 of module VORNEL12 at address "),
            std::string::npos);
  EXPECT_FALSE(session_->wait_for_exit(std::chrono::milliseconds{600}).has_value())
      << "a key typed before the prompt dismissed it";
  session_->send_keys({"Space"});
  EXPECT_EQ(exit_of_run(), 1);
}

TEST_F(OnTheTerminal, BreakAtThePathPromptEndsTheRun) {
  pass_banner();
  session_->send_text("c:\\pa");
  session_->send_keys({"C-c"});
  ASSERT_TRUE(session_->wait_for_text("Hit any key to return to system"))
      << session_->screen_text();
  EXPECT_EQ(row(1), "Enter Drive:\\path of your PAF Data Files: c:\\pa*Break*");
  EXPECT_EQ(row(2), "Hit any key to return to system");
  // Keys that come while the prompt's short pause lasts are dropped with the rest.
  EXPECT_FALSE(session_->wait_for_exit(std::chrono::milliseconds{600}).has_value());
  session_->send_keys({"Enter"});
  EXPECT_EQ(exit_of_run(), 1);
}

TEST_F(OnTheTerminal, TerminateSignalEndsTheRunAsThatSignalWithTheTerminalRestored) {
  if (driving_windows_program()) GTEST_SKIP() << "Windows programs get no POSIX signals";
  pass_banner();
  type_path(folder_.typed());
  ASSERT_TRUE(session_->wait_for_text("Press <R>enter or <Q>uit")) << session_->screen_text();
  kill(std::stoi(file_text(folder_.typed() + "/pid")), SIGTERM);
  EXPECT_EQ(exit_of_run(), 128 + SIGTERM);
}

// The parameters of the colour and attribute sequences (ESC [ ... m) in a capture of the window
// with its attributes (tmux capture-pane -e), one entry each: {"37", "40"}.
std::set<std::string> attributes_in(const std::string& capture) {
  static const std::regex sequence("\x1b\\[([0-9;]*)m");
  std::set<std::string> found;
  for (auto match = std::sregex_iterator(capture.begin(), capture.end(), sequence);
       match != std::sregex_iterator(); ++match) {
    std::string parameters = (*match)[1].str() + ";";
    for (std::size_t start = 0, end; (end = parameters.find(';', start)) != std::string::npos;
         start = end + 1) {
      found.insert(parameters.substr(start, end - start));
    }
  }
  return found;
}

// Every screen is light grey on black, as on the PC, whatever the terminal's own colours: the
// real terminal's cells carry the colours 37 and 40 and no other attribute.
TEST_F(OnTheTerminal, ScreensAreLightGreyOnBlackOnTheTerminal) {
  if (driving_windows_program()) {
    GTEST_SKIP() << "wine's console shows grey on black, the console's own default, in the "
                    "terminal's default colours";
  }
  const std::set<std::string> grey_on_black{"37", "40"};
  ASSERT_TRUE(session_->wait_for_text("Press any key to continue")) << session_->screen_text();
  EXPECT_EQ(attributes_in(session_->tmux({"capture-pane", "-e", "-p"})), grey_on_black);
  session_->send_keys({"F1"});
  ASSERT_TRUE(session_->wait_for_text("Enter Drive:")) << session_->screen_text();
  session_->send_keys({"C-t"});
  ASSERT_TRUE(session_->wait_for_text("1       2")) << session_->screen_text();
  EXPECT_EQ(attributes_in(session_->tmux({"capture-pane", "-e", "-p"})), grey_on_black);
  break_the_run();
}

// Ctrl-T at the path prompt shows the function-key line on the terminal's last row, row 25,
// and hides it again; the prompt and the typed text stay where they are.
TEST_F(OnTheTerminal, CtrlTAtThePromptShowsTheFunctionKeyLineOnRow25AndHidesIt) {
  pass_banner();
  session_->send_text("c:\\paf");
  std::string line(function_key_line_text());
  line.erase(line.find_last_not_of(' ') + 1);
  session_->send_keys({"C-t"});
  ASSERT_TRUE(session_->wait_for_text(line)) << session_->screen_text();
  EXPECT_EQ(row(25), line);
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(row(1), "Enter Drive:\\path of your PAF Data Files: c:\\paf");
  session_->send_keys({"C-t"});
  auto give_up = std::chrono::steady_clock::now() + TmuxSession::kPatience;
  while (!row(25).empty() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds{20});
  }
  EXPECT_EQ(row(25), "") << session_->screen_text();
  EXPECT_EQ(row(1), "Enter Drive:\\path of your PAF Data Files: c:\\paf");
  break_the_run();
}

// The window-size requests the program wrote, in the order written.
std::vector<std::string> size_requests(const std::string& output) {
  static const std::regex request("\x1b\\[(8;[0-9]+;[0-9]+t)");
  std::vector<std::string> requests;
  for (auto match = std::sregex_iterator(output.begin(), output.end(), request);
       match != std::sregex_iterator(); ++match) {
    requests.push_back((*match)[1].str());
  }
  return requests;
}

// A terminal of 80x24 is asked to become 80x25 before the notice is shown, and asked back to
// its old size at the end; one of the right size is asked nothing. tmux does not honour the
// request, so the notice follows until the window is made larger. The program's output is
// kept by script(1) on a terminal of the window's size.
TEST(TerminalSize, ATooSmallTerminalIsAskedToGrowAndBackAtTheEnd) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  if (driving_windows_program()) GTEST_SKIP() << "the Windows console is sized otherwise";
  if (std::system("command -v script > /dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1)";
  for (int rows : {24, 25}) {
    TempFolder folder;
    TmuxSession session(80, rows);
    session.run("script -qec " + program_shell_line() + " output.bin", {}, folder.typed());
    if (rows == 24) {
      ASSERT_TRUE(session.wait_for_text("Please make this terminal at least 80 columns wide"))
          << session.screen_text();
      session.resize(80, 25);
    }
    ASSERT_TRUE(session.wait_for_text("Press any key to continue")) << session.screen_text();
    session.send_keys({"Enter"});
    ASSERT_TRUE(session.wait_for_text("Enter Drive:")) << session.screen_text();
    session.send_keys({"C-c"});
    ASSERT_TRUE(session.wait_for_text("Hit any key to return to system")) << session.screen_text();
    std::this_thread::sleep_for(std::chrono::milliseconds{700});
    session.send_keys({"Enter"});
    ASSERT_TRUE(session.wait_for_exit().has_value());
    const std::vector<std::string> requests =
        size_requests(file_text(folder.typed() + "/output.bin"));
    if (rows == 24) {
      EXPECT_EQ(requests, (std::vector<std::string>{"8;25;80t", "8;24;80t"}));
    } else {
      EXPECT_TRUE(requests.empty()) << requests.front();
    }
  }
}

// "vornel10 > log.txt" at a terminal: the screens are drawn on the terminal as in any run on it,
// and the file gets the run's plain lines, as a redirected run writes them.
// On Windows the screens go to the console (CONOUT$) and the run ends at once in a shared
// console, as in a cmd window.
TEST(OutputRedirectedAtATerminal, TheScreensAreOnTheTerminalAndTheLinesInTheFile) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  const dataset::Generated data = sample();
  write_set(folder, data.set);
  TmuxSession session;
  session.run(program_shell_line() + " > log.txt; echo $? > status", {}, folder.typed());
  ASSERT_TRUE(session.wait_for_text("Press any key to continue")) << session.screen_text();
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_text("Enter Drive:")) << session.screen_text();
  session.send_text(folder.typed());
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_text("**** ALL DONE ****")) << session.screen_text();
  ASSERT_TRUE(session.wait_for_exit().has_value());
  EXPECT_EQ(file_text(folder.typed() + "/status"), "0\n");
  const std::string log = file_text(folder.typed() + "/log.txt");
  EXPECT_NE(log.find("Enter Drive:\\path of your PAF Data Files: " + folder.typed() + "\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("**** ALL DONE ****"), std::string::npos) << log;
  EXPECT_EQ(log.find('\x1b'), std::string::npos) << "terminal controls went into the file";
  const dataset::DataSet after = read_set(folder);
  EXPECT_EQ(after.notes, dataset::expected_repair(data.set).notes);
  EXPECT_EQ(after.individuals, data.set.individuals);
}

// The file of "vornel10 > log.txt" names a folder with a letter beyond ASCII ("¢", code page
// 437's byte 155) in UTF-8, which Notepad and PowerShell read, on Windows as in a UTF-8 locale
// on Linux; on Windows VORNEL10_CODE_PAGE=437 asks for the DOS byte instead.
struct RedirectedLettersCase {
  const char* name;
  const char* code_page;  // VORNEL10_CODE_PAGE, empty for none
  bool windows_only;
  const char* folder_in_file;
};

class RedirectedLetters : public ::testing::TestWithParam<RedirectedLettersCase> {};

TEST_P(RedirectedLetters, TheFileNamesTheFolderInTheAskedCharacterSet) {
  const RedirectedLettersCase& c = GetParam();
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  if (c.windows_only && !driving_windows_program()) GTEST_SKIP() << "a setting of Windows";
  TempFolder folder;
  const dataset::Generated data = sample();
  const std::string data_folder = folder.typed() + "/f\u00A2";
  std::filesystem::create_directory(data_folder);
  dataset::write_data_set(data_folder, data.set);
  TmuxSession session;
  session.run(program_shell_line() + " > log.txt",
              {{"LC_ALL", "C.UTF-8"}, {"VORNEL10_CODE_PAGE", c.code_page}}, folder.typed());
  ASSERT_TRUE(session.wait_for_text("Press any key to continue")) << session.screen_text();
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_text("Enter Drive:")) << session.screen_text();
  session.send_text(data_folder);
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_text("**** ALL DONE ****")) << session.screen_text();
  ASSERT_TRUE(session.wait_for_exit().has_value());
  const std::string log = file_text(folder.typed() + "/log.txt");
  EXPECT_NE(log.find("Data Files: " + folder.typed() + "/" + c.folder_in_file + "\r\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(dataset::read_data_set(data_folder).notes, dataset::expected_repair(data.set).notes);
}

const RedirectedLettersCase kRedirectedLetters[] = {
    {"Utf8ByDefault", "", false, "f\xC2\xA2"},
    {"CodePage437WhenAsked", "437", true, "f\x9B"},
};
INSTANTIATE_TEST_SUITE_P(Cases, RedirectedLetters, ::testing::ValuesIn(kRedirectedLetters),
                         CaseName{});

}  // namespace
}  // namespace vornel::testing
