// The real program in tmux on terminals of several types, with and without a screen of their
// own (smcup): after every ending of the run each row of the last screen is still there, the
// shell's next line comes right after its last row that is not blank, and the terminal's modes
// are as before. Characters that code page 437 lacks count as key presses where any key will
// do and beep at the path prompt.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/program_process.h"
#include "tests/repair/program_run.h"
#include "tests/support/generated_set.h"
#include "tests/terminal/tmux/tmux_session.h"
#include "tools/dataset/expected_repair.h"
#include "tools/dataset/generate.h"

namespace vornel::testing {
namespace {

constexpr int kRows = 25;
constexpr const char* kShellLine = "SHELL-NEXT-LINE";
const std::string kPrompt = "Enter Drive:\\path of your PAF Data Files:";

std::string at_column(int column, const std::string& text) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + text;
}

dataset::Generated sample(int bad_pointers) {
  return generated_set(23, 40, {.bad_pointers = bad_pointers});
}

// The rows of a screen, as many as the window has.
std::vector<std::string> padded(std::vector<std::string> rows) {
  rows.resize(kRows);
  return rows;
}

class ProgramOnTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    session_.emplace();
  }

  // Runs the program with this terminal type; the shell then writes a line of its own.
  void start(const std::string& term) {
    session_->run("stty -g > before; TERM=" + term + " " + program_path() +
                      "; echo $? > status; stty -g > after; echo " + kShellLine,
                  {{"LC_ALL", "C.UTF-8"}}, folder_.typed());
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

  // Waits at the closing prompt past its pause (keys typed sooner are dropped), then types.
  void answer_closing_prompt(const std::string& text) {
    ASSERT_TRUE(session_->wait_for_text("Hit any key to return to system"))
        << session_->screen_text();
    EXPECT_FALSE(session_->wait_for_exit(std::chrono::milliseconds{600}).has_value());
    session_->send_text(text);
  }

  std::string row(int n) { return padded(session_->screen())[static_cast<std::size_t>(n - 1)]; }

  int exit_status() {
    std::string status = file_text(folder_.typed() + "/status");
    return status.empty() ? -1 : std::stoi(status);
  }

  TempFolder folder_;
  std::optional<TmuxSession> session_;
};

enum class Ending { kAllDone, kQuitAtNotFound, kBreak, kFatalReport };

std::string ending_name(Ending ending) {
  switch (ending) {
    case Ending::kAllDone:
      return "AllDone";
    case Ending::kQuitAtNotFound:
      return "QuitAtNotFound";
    case Ending::kBreak:
      return "Break";
    case Ending::kFatalReport:
      return "FatalReport";
  }
  return "";
}

void PrintTo(Ending ending, std::ostream* out) {
  *out << ending_name(ending);
}

const char* const kTerms[] = {"linux", "vt100",         "vt220",
                              "xterm", "tmux-256color", "rxvt-unicode-256color"};

class LastScreenTest : public ProgramOnTerminal,
                       public ::testing::WithParamInterface<std::tuple<const char*, Ending>> {
 protected:
  // Drives the run to its ending; the last screen it shows.
  std::vector<std::string> run_to(Ending ending) {
    std::vector<std::string> last;
    switch (ending) {
      case Ending::kAllDone: {
        dataset::Generated data = sample(0);
        write_set(folder_, data.set);
        pass_banner();
        type_path();
        const int rin = dataset::expected_repair(data.set).repaired.back();
        last.resize(kRows);
        last[3] = at_column(32, "**** STANDBY ****");
        last[5] = at_column(26, "Checking Notes for RIN#  " + std::to_string(rin));
        last[7] = at_column(32, "**** ALL DONE ****");
        return last;
      }
      case Ending::kQuitAtNotFound:
        pass_banner();
        type_path();
        EXPECT_TRUE(session_->wait_for_text("Press <R>enter or <Q>uit")) << session_->screen_text();
        last = session_->screen();
        session_->send_keys({"q"});
        return last;
      case Ending::kBreak:
        pass_banner();
        session_->send_text("c:\\pa");
        session_->send_keys({"C-c"});
        answer_closing_prompt("");
        last = session_->screen();
        session_->send_keys({"Space"});
        return last;
      case Ending::kFatalReport:
        write_set(folder_, sample(1).set);
        pass_banner();
        type_path();
        answer_closing_prompt("");
        last = session_->screen();
        session_->send_keys({"Space"});
        return last;
    }
    return last;
  }
};

TEST_P(LastScreenTest, EveryRowStaysAndTheShellGoesOnRightAfterTheLastOne) {
  start(std::get<0>(GetParam()));
  const std::vector<std::string> last = padded(run_to(std::get<1>(GetParam())));
  ASSERT_TRUE(session_->wait_for_text(kShellLine)) << session_->screen_text();
  const std::vector<std::string> after = padded(session_->screen());
  std::size_t used = kRows;
  while (used > 0 && last[used - 1].empty()) --used;
  ASSERT_GT(used, 0u);
  ASSERT_LT(used, static_cast<std::size_t>(kRows));
  for (std::size_t i = 0; i < used; ++i) EXPECT_EQ(after[i], last[i]) << "row " << i + 1;
  // The plain words of the ending follow the last screen, then the shell goes on.
  std::size_t shell = used;
  while (shell < kRows && after[shell] != kShellLine) ++shell;
  ASSERT_LT(shell, static_cast<std::size_t>(kRows)) << session_->screen_text();
  ASSERT_GT(shell, used) << "no plain words after the last screen: " << session_->screen_text();
  EXPECT_TRUE(after[used].starts_with("vornel10: ")) << session_->screen_text();
  for (std::size_t i = shell + 1; i < kRows; ++i) EXPECT_EQ(after[i], "") << "row " << i + 1;
  EXPECT_EQ(file_text(folder_.typed() + "/before"), file_text(folder_.typed() + "/after"))
      << "the terminal's modes changed";
  EXPECT_EQ(exit_status(), std::get<1>(GetParam()) == Ending::kBreak ||
                                   std::get<1>(GetParam()) == Ending::kFatalReport
                               ? 1
                               : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, LastScreenTest,
    ::testing::Combine(::testing::ValuesIn(kTerms),
                       ::testing::Values(Ending::kAllDone, Ending::kQuitAtNotFound, Ending::kBreak,
                                         Ending::kFatalReport)),
    [](const auto& case_info) {
      std::string term = std::get<0>(case_info.param);
      for (char& c : term) {
        if (c == '-') c = '_';
      }
      return term + "_" + ending_name(std::get<1>(case_info.param));
    });

// The euro sign and a Chinese character have no byte in code page 437.
TEST_F(ProgramOnTerminal, ACharacterWithoutACodePageByteIsAKeyPressButNoEntryCharacter) {
  start("tmux-256color");
  ASSERT_TRUE(session_->wait_for_text("Press any key to continue")) << session_->screen_text();
  session_->send_text("\u20ac");
  ASSERT_TRUE(session_->wait_for_text("Enter Drive:")) << session_->screen_text();
  EXPECT_EQ(session_->bells(), 0);
  session_->send_text("c:");
  for (const char* character : {"\u20ac", "\u4e2d"}) {
    const int bells = session_->bells();
    session_->send_text(character);
    ASSERT_TRUE(session_->wait_for_bells(bells)) << "no beep for " << character;
  }
  EXPECT_EQ(row(1), kPrompt + " c:");
  EXPECT_EQ(session_->cursor().x, static_cast<int>(kPrompt.size() + 3));
  session_->send_keys({"C-c"});
  answer_closing_prompt("\u20ac");
  ASSERT_TRUE(session_->wait_for_text(kShellLine)) << session_->screen_text();
  EXPECT_EQ(exit_status(), 1);
}

// The program shapes the cursor while it takes the path (underline, or a block in insert mode)
// and at the end asks the terminal for the shape its user configured (style 0), not the steady
// block that the terminfo reset of xterm and tmux would leave. Every byte the program sends is
// kept by script(1) to be read back.
TEST(CursorShape, IsTheUsersOwnAgainAtTheEnd) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  if (driving_windows_program()) GTEST_SKIP() << "the Windows console keeps its own cursor";
  TempFolder folder;
  const std::string log = folder.typed() + "/sent";
  TmuxSession session;
  session.run("script -q -e -c '" + program_shell_line() + "' " + log, {}, folder.typed());
  ASSERT_TRUE(session.wait_for_text("Press any key to continue")) << session.screen_text();
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_text("Enter Drive:")) << session.screen_text();
  session.send_keys({"Insert"});
  session.send_text("x");
  ASSERT_TRUE(session.wait_for_text("Files: x")) << session.screen_text();
  session.send_keys({"C-c"});
  ASSERT_TRUE(session.wait_for_text("Hit any key to return to system")) << session.screen_text();
  std::this_thread::sleep_for(std::chrono::milliseconds{600});
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_exit().has_value()) << session.screen_text();

  const std::string sent = file_text(log);
  std::size_t last = std::string::npos;
  for (std::size_t at = sent.find("\x1b["); at != std::string::npos;
       at = sent.find("\x1b[", at + 1)) {
    if (at + 4 < sent.size() && sent[at + 3] == ' ' && sent[at + 4] == 'q') last = at;
  }
  ASSERT_NE(last, std::string::npos) << "the cursor was never shaped";
  EXPECT_EQ(sent.substr(last, 5), "\x1b[0 q");
  EXPECT_NE(sent.find("\x1b[1 q"), std::string::npos) << "no block in insert mode";
}

}  // namespace
}  // namespace vornel::testing
