// The seam through which the key readers reach their input: one wait and one read, each a
// single system call on the real device, so that a test can make a read fail, come short or
// end in process, as the host file system seam lets it fail a file operation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "services/console/terminal/input_wait.h"

namespace vornel {

class InputDevice {
 public:
  virtual ~InputDevice() = default;
  // Waits as wait_for_input does (woken by the program's signals; Interrupted thrown for a
  // terminating one).
  [[nodiscard]] virtual InputReady wait(int timeout_ms) = 0;
  // Bytes read (0 at the end of the input), or -errno.
  [[nodiscard]] virtual std::int64_t read(char* bytes, std::size_t count) = 0;
};

// The real input: a descriptor, read with read(2) and waited on with poll(2).
class DescriptorInput final : public InputDevice {
 public:
  explicit DescriptorInput(int fd) : fd_(fd) {}
  [[nodiscard]] InputReady wait(int timeout_ms) override { return wait_for_input(fd_, timeout_ms); }
  [[nodiscard]] std::int64_t read(char* bytes, std::size_t count) override;

 private:
  int fd_;
};

}  // namespace vornel
