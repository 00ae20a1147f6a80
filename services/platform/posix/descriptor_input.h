// The real input device on a POSIX system: a descriptor, read with read(2) and waited on with
// poll(2) beside the signals' wake-up pipe.
#pragma once

#include <cstddef>
#include <cstdint>

#include "services/keys/input_device.h"

namespace vornel {

// Waiting for input on a descriptor without spinning, woken by the program's signals: the
// terminating ones end the wait by throwing Interrupted, a window size change just wakes it.
// Waits at most timeout_ms (-1: no limit, 0: only looks). Throws Interrupted when a
// terminating signal has come, before or during the wait.
[[nodiscard]] InputReady wait_for_input(int fd, int timeout_ms);

class DescriptorInput final : public InputDevice {
 public:
  explicit DescriptorInput(int fd) : fd_(fd) {}
  [[nodiscard]] InputReady wait(int timeout_ms) override { return wait_for_input(fd_, timeout_ms); }
  [[nodiscard]] std::int64_t read(char* bytes, std::size_t count) override;

 private:
  int fd_;
};

}  // namespace vornel
