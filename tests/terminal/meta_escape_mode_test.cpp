// Alt as ESC on the xterm family: the console, on a pseudo-terminal, saves and sets the
// meta-sends-escape mode before its first screen and restores it at every ending (a key that
// ends it, a terminating signal, standard output redirected); other terminals are sent nothing
// of it. The choice by the terminal description, pure.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <map>
#include <string>

#include "services/keys/key_table.h"

namespace vornel {
namespace {

const std::string kSwitchOn = "\x1b[?1036s\x1b[?1036h";
const std::string kPutBack = "\x1b[?1036r";

struct ChoiceCase {
  const char* name;
  const char* terminal;
  const char* meta_on;  // the smm capability, or null
  bool controls;
};

class MetaEscapeChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(MetaEscapeChoiceTest, IsForTheXtermFamilyOnly) {
  const ChoiceCase& c = GetParam();
  auto lookup = [&](const char* name) -> std::optional<std::string> {
    if (std::string(name) == "smm" && c.meta_on != nullptr) return std::string(c.meta_on);
    return std::nullopt;
  };
  std::optional<MetaEscapeControls> controls = meta_escape_controls(c.terminal, lookup);
  ASSERT_EQ(controls.has_value(), c.controls);
  if (controls) {
    EXPECT_EQ(controls->switch_on, kSwitchOn);
    EXPECT_EQ(controls->put_back, kPutBack);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, MetaEscapeChoiceTest,
    ::testing::Values(ChoiceCase{"Xterm", "xterm", "\x1b[?1034h", true},
                      ChoiceCase{"Xterm256Colour", "xterm-256color", nullptr, true},
                      ChoiceCase{"AnyXtermName", "xterm-new", nullptr, true},
                      ChoiceCase{"DescribedByXtermsMetaControl", "mine", "\x1b[?1034h", true},
                      ChoiceCase{"Rxvt", "rxvt-unicode-256color", nullptr, false},
                      ChoiceCase{"St", "st-256color", nullptr, false},
                      ChoiceCase{"Tmux", "tmux-256color", nullptr, false},
                      ChoiceCase{"LinuxConsole", "linux", nullptr, false},
                      ChoiceCase{"OtherMetaControl", "mine", "\x1b[?1035h", false}),
    [](const auto& tested) { return std::string(tested.param.name); });

// What came out of the pseudo-terminal while the console probe ran on it.
struct ProbeRun {
  std::string terminal;  // all the bytes the terminal got
  int wait_status = 0;
};

// Reads what comes until the text has come (or, with an empty text, until the end).
bool read_until(int fd, std::string& got, const std::string& text) {
  for (;;) {
    if (!text.empty() && got.find(text) != std::string::npos) return true;
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 20000) <= 0) return false;
    char bytes[4096];
    ssize_t n = read(fd, bytes, sizeof bytes);
    if (n <= 0) return text.empty();
    got.append(bytes, static_cast<std::size_t>(n));
  }
}

enum class Ending { kKeyQ, kSignal };

// Runs the console probe's key mode with TERM set so on a pseudo-terminal of 80x25, and ends
// it with q or SIGTERM; with output_redirected only standard input is the terminal.
ProbeRun run_probe(const std::string& term, Ending ending, bool output_redirected) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child == 0) {
    setenv("TERM", term.c_str(), 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    if (output_redirected) {
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
    }
    execl(VORNEL_PROBE, VORNEL_PROBE, "keys", static_cast<char*>(nullptr));
    _exit(127);
  }
  ProbeRun run;
  if (child < 0) return run;
  // Ready: the screen shows "ready", or, with output elsewhere, the raw mode is on (its first
  // control reaches the terminal).
  const std::string ready = output_redirected ? "" : "ready";
  if (!ready.empty()) {
    EXPECT_TRUE(read_until(master, run.terminal, ready)) << run.terminal;
  }
  if (output_redirected) {
    // Wait for the raw mode, which is on before the first control is sent.
    for (int i = 0; i < 2000; ++i) {
      termios modes{};
      if (tcgetattr(master, &modes) == 0 && (modes.c_lflag & ICANON) == 0) break;
      usleep(5000);
    }
  }
  if (ending == Ending::kKeyQ) {
    EXPECT_EQ(write(master, "q", 1), 1);
  } else {
    kill(child, SIGTERM);
  }
  read_until(master, run.terminal, "");
  waitpid(child, &run.wait_status, 0);
  close(master);
  return run;
}

struct EndingCase {
  const char* name;
  const char* term;
  Ending ending;
  bool output_redirected;
  bool controls;
};

class MetaEscapeEndingTest : public ::testing::TestWithParam<EndingCase> {};

TEST_P(MetaEscapeEndingTest, PutsTheModeBack) {
  const EndingCase& c = GetParam();
  ProbeRun run = run_probe(c.term, c.ending, c.output_redirected);
  if (c.ending == Ending::kSignal) {
    ASSERT_TRUE(WIFSIGNALED(run.wait_status)) << run.wait_status;
    EXPECT_EQ(WTERMSIG(run.wait_status), SIGTERM);
  } else {
    ASSERT_TRUE(WIFEXITED(run.wait_status)) << run.wait_status;
  }
  const std::size_t on = run.terminal.find(kSwitchOn);
  const std::size_t back = run.terminal.rfind(kPutBack);
  if (!c.controls) {
    EXPECT_EQ(run.terminal.find("1036"), std::string::npos);
    return;
  }
  ASSERT_NE(on, std::string::npos);
  ASSERT_NE(back, std::string::npos);
  EXPECT_LT(on, back);
  EXPECT_EQ(run.terminal.find(kSwitchOn, on + 1), std::string::npos) << "switched on twice";
  if (!c.output_redirected) {
    EXPECT_LT(on, run.terminal.find("ready"));
    EXPECT_GT(back, run.terminal.find("ready"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, MetaEscapeEndingTest,
    ::testing::Values(
        EndingCase{"XtermKey", "xterm", Ending::kKeyQ, false, true},
        EndingCase{"XtermSignal", "xterm-256color", Ending::kSignal, false, true},
        EndingCase{"XtermOutputRedirected", "xterm", Ending::kKeyQ, true, true},
        EndingCase{"XtermOutputRedirectedSignal", "xterm", Ending::kSignal, true, true},
        EndingCase{"RxvtNothing", "rxvt-unicode-256color", Ending::kKeyQ, false, false},
        EndingCase{"TmuxNothing", "tmux-256color", Ending::kSignal, false, false}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace vornel
