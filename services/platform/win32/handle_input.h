// A Windows handle (a pipe, a file, NUL) as the redirected console's input: read with ReadFile,
// bytes exactly as they come; a pipe is looked at with PeekNamedPipe when a wait must not block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "services/keys/input_device.h"

namespace vornel {

class HandleInput final : public InputDevice {
 public:
  explicit HandleInput(void* handle);
  // A wait without a limit reports input at once: the read that follows blocks until bytes or
  // the end come. A wait of 0 looks whether a pipe holds bytes; a file or NUL always has its
  // bytes or its end ready. Throws Interrupted when a terminating event has come.
  [[nodiscard]] InputReady wait(int timeout_ms) override;
  // Bytes read, 0 at the end of the input (a pipe whose writer closed it included), -EINTR when
  // the read was cancelled from another thread, -EIO when the handle cannot be read.
  [[nodiscard]] std::int64_t read(char* bytes, std::size_t count) override;

 private:
  void* handle_;
  bool pipe_;
};

}  // namespace vornel
