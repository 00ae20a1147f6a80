// Starting, answering, timing and reaping the measured processes.
#include "bench/measure.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string_view>

namespace vornel::bench {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

[[noreturn]] void exec_child(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  std::perror(args[0]);
  _exit(127);
}

// The counts of /proc/PID/io, read while the ended process is not yet reaped.
void read_io_counts(pid_t pid, Measured& out) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "syscr:") out.reads = value;
    if (key == "syscw:") out.writes = value;
  }
}

constexpr int kGiveUpSeconds = 120;

// Waits up to the limit for the process to end; kills it after that.
void wait_or_kill(pid_t pid, Measured& out) {
  const int handle = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (handle < 0) return;  // no pidfd: the wait below has no limit
  pollfd poller{handle, POLLIN, 0};
  int ready = 0;
  while ((ready = poll(&poller, 1, kGiveUpSeconds * 1000)) < 0 && errno == EINTR) {
  }
  close(handle);
  if (ready == 0) {
    kill(pid, SIGKILL);
    out.problem = "gave up waiting for the program";
  }
}

// Waits for the end without reaping, takes the counts, then reaps with the resource usage.
void reap(pid_t pid, Measured& out) {
  wait_or_kill(pid, out);
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
  read_io_counts(pid, out);
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  out.peak_kib = usage.ru_maxrss;
  out.finished = WIFEXITED(status);
  out.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

Measured run_redirected(const std::vector<std::string>& argv, const std::string& input,
                        const std::string& output_file, const std::string& error_file) {
  Measured out;
  const std::string input_file = output_file + ".in";
  std::ofstream(input_file, std::ios::binary | std::ios::trunc) << input;
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) {
    out.problem = "cannot fork";
    return out;
  }
  if (pid == 0) {
    const int in = open(input_file.c_str(), O_RDONLY);
    const int stdout_fd = open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int stderr_fd = open(error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || stdout_fd < 0 || stderr_fd < 0) _exit(126);
    dup2(in, 0);
    dup2(stdout_fd, 1);
    dup2(stderr_fd, 2);
    exec_child(argv);
  }
  reap(pid, out);
  out.seconds = seconds_between(start, Clock::now());
  std::ifstream written(output_file, std::ios::binary | std::ios::ate);
  out.output_bytes = static_cast<std::uint64_t>(std::max<std::streamoff>(0, written.tellg()));
  return out;
}

namespace {

// What the script waits for on the terminal, and what it types then.
struct Step {
  std::string_view awaited;  // text in the output
  std::string typed;
  int quiet_ms;  // typed anyway after this long without output, should the text not show
};

constexpr int kSettleMs = 50;   // the awaited text has shown: let the output settle
constexpr int kRetryMs = 2000;  // after the last step: type a key again now and then

class TerminalScript {
 public:
  TerminalScript(int master, const std::string& line)
      : master_(master),
        steps_{{"any key", " ", 1500}, {"Files:", line + "\r", 1500}, {"Hit any key", " ", 10000}} {
  }

  // Drives the program until the terminal closes; fills in the timing, the byte count and any
  // problem.
  void run(Measured& out) {
    const Clock::time_point start = Clock::now();
    for (;;) {
      pollfd poller{master_, POLLIN, 0};
      const int ready = poll(&poller, 1, 100);
      if (ready < 0 && errno == EINTR) continue;
      if (ready > 0 && !drain(out)) break;
      if (ready == 0) advance_when_quiet();
      if (seconds_between(start, Clock::now()) > kGiveUpSeconds) {
        out.problem = "gave up waiting for the program";
        break;
      }
    }
    const Clock::time_point end = Clock::now();
    if (timing_) out.seconds = seconds_between(*timing_, stop_.value_or(end));
  }

 private:
  // Reads what is there; false once the terminal has closed.
  bool drain(Measured& out) {
    char buffer[65536];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) return got < 0 && errno == EINTR;
    out.output_bytes += static_cast<std::uint64_t>(got);
    tail_.append(buffer, static_cast<std::size_t>(got));
    if (tail_.size() > 8192) tail_.erase(0, tail_.size() - 4096);
    last_output_ = Clock::now();
    if (next_ < steps_.size() && tail_.find(steps_[next_].awaited) != std::string::npos) {
      seen_ = true;
    }
    if (next_ == 2 && seen_ && !stop_) stop_ = Clock::now();
    return true;
  }

  // Types the next step's answer once its text has shown and the output has gone quiet, or
  // after a long quiet spell even without the text.
  void advance_when_quiet() {
    if (!last_output_) return;
    const auto quiet =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *last_output_);
    if (next_ >= steps_.size()) {
      if (quiet.count() >= kRetryMs) type(" ");
      return;
    }
    if (quiet.count() < (seen_ ? kSettleMs : steps_[next_].quiet_ms)) return;
    if (next_ == 2 && !stop_) stop_ = *last_output_;
    type(steps_[next_].typed);
    if (next_ == 1) timing_ = Clock::now();
    ++next_;
    tail_.clear();
    seen_ = false;
  }

  void type(const std::string& text) {
    (void)!write(master_, text.data(), text.size());
    last_output_ = Clock::now();
  }

  int master_;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  bool seen_ = false;
  std::string tail_;
  std::optional<Clock::time_point> last_output_;
  std::optional<Clock::time_point> timing_;
  std::optional<Clock::time_point> stop_;
};

}  // namespace

Measured run_on_terminal(const std::vector<std::string>& argv, const std::string& line) {
  Measured out;
  int master = -1;
  winsize size{25, 80, 0, 0};
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) {
    out.problem = "cannot open a pseudo-terminal";
    return out;
  }
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    exec_child(argv);
  }
  TerminalScript(master, line).run(out);
  if (!out.problem.empty()) kill(pid, SIGKILL);
  close(master);
  reap(pid, out);
  return out;
}

}  // namespace vornel::bench
