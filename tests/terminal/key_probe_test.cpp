// "vornel10 --keys", the key probe, as a user meets it: in tmux at 80x25 it shows for each key
// the bytes tmux sent and the key text (or that the key is dropped), writes the same lines to
// its log after a line "ready", ends only on q twice in a row, and leaves the terminal's modes
// as they were. Without a terminal it says so and ends with status 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/program_process.h"
#include "tests/terminal/scratch_dir.h"
#include "tests/terminal/tmux/tmux_session.h"

namespace vornel::testing {
namespace {

TEST(KeyProbeTest, ShowsEachKeysBytesAndTextUntilQTwice) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir scratch;
  TmuxSession session;
  const std::string log = scratch.file("keys.log");
  session.run("stty -g > before; TERM=xterm-256color " + program_path() + " --keys=" + log +
                  "; echo $? > status; stty -g > after",
              {{"LC_ALL", "C.UTF-8"}}, scratch.path());
  ASSERT_TRUE(session.wait_for_text("q twice ends")) << session.screen_text();
  // tmux sends F1 as ESC O P and Alt-A as ESC a; Shift-Left has no PC key text.
  session.send_keys({"F1", "M-a", "S-Left", "q", "x", "q", "q"});
  ASSERT_TRUE(session.wait_for_exit().has_value()) << session.screen_text();

  const std::vector<std::string> lines = {"1: bytes 1b 4f 50  key 00 3b",
                                          "2: bytes 1b 61  key 00 1e",
                                          "3: bytes 1b 5b 31 3b 32 44  key dropped",
                                          "4: bytes 71  key 71  'q'",
                                          "5: bytes 78  key 78  'x'",
                                          "6: bytes 71  key 71  'q'",
                                          "7: bytes 71  key 71  'q'"};
  const std::string screen = session.screen_text();
  std::string logged = "ready TERM=xterm-256color\n";
  for (const std::string& line : lines) {
    EXPECT_NE(screen.find(line), std::string::npos) << line << "\n" << screen;
    logged += line + "\n";
  }
  EXPECT_EQ(scratch.read("keys.log"), logged + "end\n");
  EXPECT_EQ(scratch.read("status"), "0\n");
  EXPECT_EQ(scratch.read("before"), scratch.read("after"));
}

TEST(KeyProbeTest, NeedsATerminal) {
  ScratchDir scratch;
  const std::string command = program_path() + " --keys < /dev/null > " + scratch.file("out") +
                              " 2> " + scratch.file("err");
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(scratch.read("err"),
            "vornel10: --keys needs a terminal on standard input and output\n");
}

}  // namespace
}  // namespace vornel::testing
