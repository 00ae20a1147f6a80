// A Windows handle (a pipe, a file, NUL) as the redirected console's output: the bytes go out
// with WriteFile exactly as given, with no translation of line ends or characters.
#pragma once

#include <string_view>

#include "services/console/byte_output.h"

namespace vornel {

class HandleOutput final : public ByteOutput {
 public:
  explicit HandleOutput(void* handle) : handle_(handle) {}
  // Writes until every byte is out; false when a write fails or writes nothing.
  [[nodiscard]] bool write_all(std::string_view bytes) override;

 private:
  void* handle_;
};

}  // namespace vornel
