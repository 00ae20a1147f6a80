// The real input device on a POSIX system: a descriptor, read with read(2) and waited on with
// poll(2) beside the signals' wake-up pipe.
#pragma once

#include <cstddef>
#include <cstdint>

#include "services/keys/input_device.h"
#include "services/platform/posix/input_wait.h"

namespace vornel {

class DescriptorInput final : public InputDevice {
 public:
  explicit DescriptorInput(int fd) : fd_(fd) {}
  [[nodiscard]] InputReady wait(int timeout_ms) override { return wait_for_input(fd_, timeout_ms); }
  [[nodiscard]] std::int64_t read(char* bytes, std::size_t count) override;

 private:
  int fd_;
};

}  // namespace vornel
