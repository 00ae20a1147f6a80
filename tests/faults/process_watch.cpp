// The syscw line of /proc/PID/io.
#include "tests/faults/process_watch.h"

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

bool wait_for_write_calls(int pid, long count, std::chrono::milliseconds timeout) {
  const auto give_up = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < give_up) {
    std::optional<long> made = write_calls(pid);
    if (!made) return false;
    if (*made >= count) return true;
    std::this_thread::sleep_for(std::chrono::microseconds{50});
  }
  return false;
}

}  // namespace vornel::testing
