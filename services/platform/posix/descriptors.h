// The terminal's and the redirected streams' descriptors on a POSIX system: the real input
// device, read with read(2) and waited on with poll(2) beside the signals' wake-up pipe; and
// bytes written to a descriptor whole, which the terminal's control strings and the
// redirected transcript go out through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/console/byte_output.h"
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

// Writes all bytes, retrying after signals and short writes. False when the write failed
// (a closed pipe, a full disk); the bytes are then lost.
[[nodiscard]] bool write_all(int fd, const char* bytes, std::size_t size);

// A descriptor as the redirected console's output.
class DescriptorOutput final : public ByteOutput {
 public:
  explicit DescriptorOutput(int fd) : fd_(fd) {}
  [[nodiscard]] bool write_all(std::string_view bytes) override {
    return vornel::write_all(fd_, bytes.data(), bytes.size());
  }

 private:
  int fd_;
};

}  // namespace vornel
