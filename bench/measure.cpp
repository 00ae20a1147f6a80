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
#include <string>
#include <string_view>

#include "bench/terminal_script.h"

namespace vornel::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Takes steady_clock points, so a change of the system time during a run cannot distort the
// result.
double seconds_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// Called in a forked child only, and never returns. The pointers borrow from argv, which must stay
// alive until execv replaces the process. argv[0] must be a path, since execv does not search
// PATH.
[[noreturn]] void exec_child(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  std::perror(args[0]);
  // Reached only when execv failed; the parent then sees exit code 127, as from a shell.
  _exit(127);
}

// The counts of /proc/PID/io, read while the ended process is not yet reaped.
void read_io_counts(pid_t pid, Measured& out) {
  // If the file cannot be read, the loop does not run and both counts stay 0.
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
  // A pidfd becomes readable when the process ends, which gives a wait with a time limit that does
  // not reap it.
  const int handle = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (handle < 0) return;  // no pidfd: the wait below has no limit
  pollfd poller{handle, POLLIN, 0};
  int ready = 0;
  while ((ready = poll(&poller, 1, kGiveUpSeconds * 1000)) < 0 && errno == EINTR) {
  }
  close(handle);
  // Zero means the time ran out. SIGKILL cannot be caught, so the waits in reap can then finish.
  if (ready == 0) {
    kill(pid, SIGKILL);
    out.problem = "gave up waiting for the program";
  }
}

// Waits for the end without reaping, takes the counts, then reaps with the resource usage.
void reap(pid_t pid, Measured& out) {
  wait_or_kill(pid, out);
  siginfo_t info{};
  // WNOWAIT leaves the ended process as a zombie, so its /proc entry is still there for the
  // counts; wait4 below removes it.
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
  read_io_counts(pid, out);
  int status = 0;
  rusage usage{};
  // wait4 gives the usage of this one child, where RUSAGE_CHILDREN would give the largest peak
  // among all children reaped so far.
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  out.peak_kib = usage.ru_maxrss;
  out.finished = WIFEXITED(status);
  // A death by signal is coded as in a shell: SIGKILL, number 9, gives 137.
  out.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Reads the terminal until the text shows; false when it closes first or after the limit.
bool await_text(int master, std::string_view text) {
  const Clock::time_point start = Clock::now();
  // Everything read is kept, so the text is found even when it is split between two reads.
  std::string seen;
  while (seen.find(text) == std::string::npos) {
    if (seconds_between(start, Clock::now()) > kGiveUpSeconds) return false;
    pollfd poller{master, POLLIN, 0};
    // Short waits of 100 ms let the time limit be checked even when the terminal stays silent.
    const int ready = poll(&poller, 1, 100);
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    seen.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

}  // namespace

Measured run_redirected(const std::vector<std::string>& argv, const std::string& input,
                        const std::string& output_file, const std::string& error_file) {
  Measured out;
  const std::string input_file = output_file + ".in";
  // The temporary stream closes at the end of this statement, so the input is on file before the
  // fork and before the clock starts. A file also needs no writer while the program runs.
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
    // Exit code 126 tells a failed redirection apart from a failed exec, which gives 127.
    if (in < 0 || stdout_fd < 0 || stderr_fd < 0) _exit(126);
    dup2(in, 0);
    dup2(stdout_fd, 1);
    dup2(stderr_fd, 2);
    exec_child(argv);
  }
  reap(pid, out);
  out.seconds = seconds_between(start, Clock::now());
  std::ifstream written(output_file, std::ios::binary | std::ios::ate);
  // The file is opened at its end, so the position is its size. It was truncated at the start, so
  // only this run's bytes count; a failed open gives -1, which becomes 0.
  out.output_bytes = static_cast<std::uint64_t>(std::max<std::streamoff>(0, written.tellg()));
  return out;
}

Measured run_on_terminal(const std::vector<std::string>& argv, const std::string& line) {
  Measured out;
  int master = -1;
  // Rows come first, then columns.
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
  const TerminalRun answered = answer_on_terminal(master, line);
  out.output_bytes = answered.bytes;
  out.seconds = answered.seconds;
  if (answered.gave_up) {
    out.problem = "gave up waiting for the program";
    kill(pid, SIGKILL);
  }
  // Nobody reads the terminal from here on. Closing it before the wait keeps a program that is
  // still writing from blocking on a full terminal buffer.
  close(master);
  reap(pid, out);
  return out;
}

Measured run_to_banner(const std::vector<std::string>& argv) {
  Measured out;
  int master = -1;
  winsize size{25, 80, 0, 0};
  // Started before forkpty, so the fork and the exec are part of the measured start.
  const Clock::time_point start = Clock::now();
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) {
    out.problem = "cannot open a pseudo-terminal";
    return out;
  }
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    exec_child(argv);
  }
  if (!await_text(master, "any key")) out.problem = "no banner on the terminal";
  out.seconds = seconds_between(start, Clock::now());
  // Sent even if the process has already ended: it is not reaped yet, so its pid cannot belong to
  // another process.
  kill(pid, SIGKILL);
  close(master);
  reap(pid, out);
  // Ended on purpose once the banner showed.
  out.finished = out.problem.empty();
  // Replaces the 137 that reap stored for the SIGKILL above, which would otherwise be printed as a
  // failure.
  out.exit_code = 0;
  return out;
}

}  // namespace vornel::bench
