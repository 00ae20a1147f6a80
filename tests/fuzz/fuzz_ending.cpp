// Fuzz target: the real program on a pseudo-terminal (80x25), sent signals while its run ends.
// The input: a byte that picks the ending (0: a break at the path prompt, 1: the fatal report
// of a data set with a bad pointer, 2: a whole repair to ALL DONE, 3: the not-found screen
// and Q), then pairs of bytes, each a delay (in 2 ms steps, after the key that brings the
// ending) and an event: SIGTERM, SIGHUP, SIGINT, SIGTSTP, SIGCONT, SIGWINCH, or a key typed
// (which answers the closing prompt). At most eight events.
// Properties: the program ends within seconds; it dies of a terminating signal it was sent,
// or exits with the status of its ending; no other signal ends it (no abort, no crash); and
// the terminal's modes afterwards are exactly those before it started.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_input.h"
#include "tools/dataset/files.h"
#include "tools/dataset/generate.h"

namespace vornel::fuzz {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kMostEvents = 8;
constexpr milliseconds kPatience{5000};

enum Ending : std::uint8_t { kBreak, kFatalReport, kAllDone, kQuit, kEndings };

constexpr int kEventSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGTSTP, SIGCONT, SIGWINCH};
constexpr int kKeyEvent = 6;
constexpr int kEventKinds = 7;

bool terminating(int signal) {
  return signal == SIGTERM || signal == SIGHUP || signal == SIGINT;
}

// The two data sets every run may name, made once in a folder of this process.
struct DataSets {
  std::filesystem::path whole;
  std::filesystem::path bad_pointer;

  DataSets() {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vornel-fuzz-ending-" + std::to_string(getpid()));
    whole = root / "whole";
    bad_pointer = root / "bad";
    dataset::GenerateOptions options;
    options.seed = 3;
    options.individuals = 40;
    dataset::write_data_set(whole, dataset::generate(options).set);
    options.damage.bad_pointers = 1;
    dataset::write_data_set(bad_pointer, dataset::generate(options).set);
  }
};

const DataSets& data_sets() {
  static const DataSets sets;
  return sets;
}

// The program on the slave side of a new pseudo-terminal, and what it has written so far.
class PtyRun {
 public:
  PtyRun() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    FUZZ_CHECK(openpty(&master_, &slave_, nullptr, nullptr, &size) == 0, std::strerror(errno));
    FUZZ_CHECK(tcgetattr(slave_, &before_) == 0, "the terminal's modes");
    pid_ = fork();
    FUZZ_CHECK(pid_ >= 0, "fork");
    if (pid_ == 0) start_program();
    fcntl(master_, F_SETFL, O_NONBLOCK);
  }
  ~PtyRun() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(master_);
    close(slave_);
  }
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  // Reads what came; true once the text has been seen.
  bool shows(const std::string& text, milliseconds patience = kPatience) {
    const auto give_up = Clock::now() + patience;
    while (output_.find(text) == std::string::npos) {
      if (Clock::now() >= give_up || has_ended()) return false;
      read_output(10);
    }
    return true;
  }
  void type(const std::string& keys) {
    [[maybe_unused]] auto written = write(master_, keys.data(), keys.size());
  }
  void send(int signal) const { kill(pid_, signal); }
  void read_output(int timeout_ms) {
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, timeout_ms) <= 0) return;
    char bytes[4096];
    ssize_t got = read(master_, bytes, sizeof bytes);
    if (got > 0) output_.append(bytes, static_cast<std::size_t>(got));
  }
  // Looks whether the program has ended, without waiting.
  bool has_ended() {
    if (ended_) return true;
    if (waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    return ended_;
  }
  int status() const { return status_; }
  const std::string& output() const { return output_; }
  bool modes_kept() const {
    termios after{};
    if (tcgetattr(slave_, &after) != 0) return false;
    return after.c_iflag == before_.c_iflag && after.c_oflag == before_.c_oflag &&
           after.c_cflag == before_.c_cflag && after.c_lflag == before_.c_lflag &&
           std::memcmp(after.c_cc, before_.c_cc, sizeof after.c_cc) == 0;
  }

 private:
  [[noreturn]] void start_program() {
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, 0);
    dup2(slave_, 1);
    dup2(slave_, 2);
    close(master_);
    close(slave_);
    for (int signal : kEventSignals) std::signal(signal, SIG_DFL);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C", 1);
    unsetenv("LC_ALL");
    execl(VORNEL10_BINARY, VORNEL10_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }

  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
  termios before_{};
  std::string output_;
};

// Brings the run to its ending; false when the program did not get there (a signal sent
// before may have ended it, which the checks after judge).
bool bring_ending(PtyRun& run, Ending ending) {
  if (!run.shows("continue")) return false;
  run.type(" ");
  if (!run.shows("Drive:")) return false;
  switch (ending) {
    case kBreak:
      run.type("\x03");
      break;
    case kFatalReport:
      run.type(data_sets().bad_pointer.string() + "\r");
      break;
    case kAllDone:
      run.type(data_sets().whole.string() + "\r");
      break;
    case kQuit:
      run.type("/nowhere/at/all\r");
      if (!run.shows("uit")) return false;
      run.type("q");
      break;
    case kEndings:
      break;
  }
  return true;
}

}  // namespace
}  // namespace vornel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vornel::fuzz;
  FuzzInput input(data, size);
  const auto ending = static_cast<Ending>(input.byte() % kEndings);
  (void)data_sets();
  PtyRun run;
  const bool reached = bring_ending(run, ending);
  FUZZ_CHECK(reached || run.has_ended(),
             "the program did not reach its ending: " + printable(run.output().substr(0, 400)));
  const auto start = Clock::now();
  bool terminating_sent = false;
  for (int event = 0; event < kMostEvents && !input.empty(); ++event) {
    const milliseconds at{2 * input.byte()};
    const int kind = input.byte() % kEventKinds;
    while (Clock::now() - start < at && !run.has_ended()) run.read_output(1);
    if (kind == kKeyEvent) {
      run.type("k");
      continue;
    }
    terminating_sent = terminating_sent || terminating(kEventSignals[kind]);
    run.send(kEventSignals[kind]);
  }
  // Answers the closing prompt, if it waits, until the program is gone.
  const auto give_up = Clock::now() + kPatience;
  while (!run.has_ended()) {
    FUZZ_CHECK(Clock::now() < give_up,
               "the program hung in its ending: " +
                   printable(run.output().substr(
                       run.output().size() > 400 ? run.output().size() - 400 : 0)));
    run.read_output(100);
    run.type(" ");
  }
  const int status = run.status();
  if (WIFSIGNALED(status)) {
    FUZZ_CHECK(terminating_sent && terminating(WTERMSIG(status)),
               "ended by signal " + std::to_string(WTERMSIG(status)));
  } else {
    const int expected = ending == kBreak || ending == kFatalReport ? 1 : 0;
    FUZZ_CHECK(WIFEXITED(status) && WEXITSTATUS(status) == expected,
               "exit status " + std::to_string(WEXITSTATUS(status)));
  }
  FUZZ_CHECK(run.modes_kept(), "the terminal's modes changed");
  return 0;
}
