// Writing bytes to a descriptor whole: the terminal's control strings and the redirected
// transcript go out through it.
#pragma once

#include <cstddef>
#include <string_view>

#include "services/console/byte_output.h"

namespace vornel {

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
