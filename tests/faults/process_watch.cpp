// The syscw line of /proc/PID/io.
#include "tests/faults/process_watch.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

namespace vornel::testing {

std::optional<long> write_calls(int pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  long value = 0;
  while (io >> key >> value) {
    if (key == "syscw:") return value;
  }
  return std::nullopt;
}

bool write_calls_watchable() {
  return write_calls(getpid()).has_value();
}

namespace {

// Whether a child of this process has ended; it is left to be waited for. (An ended child's
// /proc entry stays until then, with its count of writes, so the count alone never says so.)
bool child_ended(int pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

}  // namespace

bool wait_for_write_calls(int pid, long count, std::chrono::milliseconds timeout) {
  const auto give_up = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < give_up) {
    std::optional<long> made = write_calls(pid);
    if (!made) return false;
    if (*made >= count) return true;
    if (child_ended(pid)) return false;
    std::this_thread::sleep_for(std::chrono::microseconds{50});
  }
  return false;
}

}  // namespace vornel::testing
