// The tmux helper itself: a command runs in the window, gets typed keys, shows its output,
// reports its exit status, rings the bell, and the window takes a new size.
#include "tests/terminal/tmux/tmux_session.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace vornel::testing {
namespace {

class TmuxSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so no test starts a session where tmux is
    // missing.
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  }
};

// A test killed by its timeout (SIGKILL, no destructor) leaves no server running behind it.
TEST_F(TmuxSessionTest, ServerEndsWhenTheTestsProcessIsKilled) {
  // The pipe carries the socket's name from the forked child, which owns the session, to the
  // parent, which outlives it and looks for the server; a newline ends the name.
  int names[2];
  ASSERT_EQ(pipe(names), 0);
  pid_t test = fork();
  ASSERT_GE(test, 0);
  if (test == 0) {
    close(names[0]);
    auto* session = new TmuxSession;  // never deleted: the process dies holding it
    session->run("exec sleep 1000000");
    std::string name = session->socket() + "\n";
    if (write(names[1], name.data(), name.size()) < 0) _exit(1);
    // Holds the session open until the SIGKILL; the _exit calls keep the child from running on
    // into the parent's remaining tests.
    pause();
    _exit(0);
  }
  // Without this close, a child that died before writing would leave the read loop waiting
  // forever, since the parent itself would still hold a write end.
  close(names[1]);
  std::string socket;
  char c;
  while (read(names[0], &c, 1) == 1 && c != '\n') socket += c;
  close(names[0]);
  ASSERT_FALSE(socket.empty());
  auto has_session = [&socket] {
    std::string command = "tmux -L " + socket + " -f /dev/null has-session 2>/dev/null";
    return std::system(command.c_str()) == 0;
  };
  // Shows the server was up before the kill; otherwise its absence afterwards would prove nothing.
  ASSERT_TRUE(has_session());
  kill(test, SIGKILL);
  waitpid(test, nullptr, 0);
  // The server may end a little after its test does, so its absence is polled for up to ten
  // seconds.
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (has_session() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_FALSE(has_session()) << "the server on socket " << socket << " outlived its test";
  if (has_session()) {
    [[maybe_unused]] int ended = std::system(("tmux -L " + socket + " kill-server").c_str());
  }
}

TEST_F(TmuxSessionTest, RunsACommandThatReadsTypedTextAndEndsWithItsStatus) {
  TmuxSession session;
  // The typed "abc" is also echoed by the terminal, so the wait looks for "got:", which only the
  // command's output holds.
  session.run("read line; echo \"got:$line:$GREETING\"; exit 3", {{"GREETING", "hello"}});
  session.send_text("abc");
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_text("got:abc:hello")) << session.screen_text();
  auto exit = session.wait_for_exit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->status, 3);
}

TEST_F(TmuxSessionTest, ACommandEndedByASignalHasTheShellsStatusAndLeavesTheScreen) {
  TmuxSession session;
  // Single quotes leave $$ to the inner sh, which ends itself with SIGTERM, 15: status 143.
  session.run("echo first; sh -c 'kill -TERM $$'");
  auto exit = session.wait_for_exit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->status, 128 + 15);
  EXPECT_EQ(session.screen().at(0), "first");
}

TEST_F(TmuxSessionTest, WindowTakesTheGivenSizeAndANewOne) {
  TmuxSession session;
  // The read holds back the second stty until the resize is done. stty prints rows first, so
  // resize(100, 30) shows as "30 100".
  session.run("stty size; read x; stty size; sleep 5");
  ASSERT_TRUE(session.wait_for_text("25 80")) << session.screen_text();
  session.resize(100, 30);
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_text("30 100")) << session.screen_text();
}

TEST_F(TmuxSessionTest, CursorPositionIsRead) {
  TmuxSession session;
  session.run("printf 'ab\\ncd'; sleep 5");
  ASSERT_TRUE(session.wait_for_text("cd"));
  auto cursor = session.cursor();
  // Positions count from zero: after "cd" on the second line, x is 2 and y is 1.
  EXPECT_EQ(cursor.x, 2);
  EXPECT_EQ(cursor.y, 1);
  EXPECT_TRUE(cursor.visible);
}

TEST_F(TmuxSessionTest, BellsAreCounted) {
  TmuxSession session;
  // Each read holds its bell back until Enter, so the count before each wait is known: 0, then 1.
  session.run("read x; printf '\\a'; read x; printf '\\a'; sleep 5");
  EXPECT_EQ(session.bells(), 0);
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_bells(0));
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_bells(1));
  EXPECT_EQ(session.bells(), 2);
}

}  // namespace
}  // namespace vornel::testing
