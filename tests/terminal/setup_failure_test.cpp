// The real program in tmux when setting up the terminal fails after curses has taken it: the
// terminal is given back as it was (the same stty modes, the shell's own screen again) before
// the message is printed, and the run ends with status 1.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/e2e/program_process.h"
#include "tests/repair/program_run.h"
#include "tests/terminal/tmux/tmux_session.h"

namespace vornel::testing {
namespace {

class SetUpFailureTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SetUpFailureTest, GivesTheTerminalBackBeforeTheMessage) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's runtime must be loaded before any preloaded library";
#endif
  TempFolder folder;
  TmuxSession session;
  session.run("echo shell-before; stty -g > before; TERM=" + std::string(GetParam()) +
                  " LD_PRELOAD=" + VORNEL_SETUP_FAILURE_SHIM + " " + program_path() +
                  "; echo $? > status; stty -g > after; echo shell-after",
              {{"LC_ALL", "C.UTF-8"}}, folder.typed());
  ASSERT_TRUE(session.wait_for_text("shell-after")) << session.screen_text();
  EXPECT_EQ(file_text(folder.typed() + "/before"), file_text(folder.typed() + "/after"))
      << "the terminal's modes changed";
  EXPECT_EQ(file_text(folder.typed() + "/status"), "1\n");
  // With or without a screen of its own, the message stands on the shell's screen.
  const std::string screen = session.screen_text();
  EXPECT_NE(screen.find("vornel10: set-up failure made by the test\nshell-after"),
            std::string::npos)
      << screen;
}

INSTANTIATE_TEST_SUITE_P(Terminals, SetUpFailureTest, ::testing::Values("tmux-256color", "linux"),
                         [](const auto& case_info) {
                           std::string name = case_info.param;
                           return name == "linux" ? name : std::string("tmux256color");
                         });

}  // namespace
}  // namespace vornel::testing
