// A Windows handle (a pipe, a file, NUL) as the redirected console's input: bytes exactly as
// they come. ReadFile runs on a reader thread of its own, one block ahead at most, and the
// program waits on the block and the control handler's wake-up event together: a break or a
// close wakes the wait without cancelling any I/O, so no write of the repair can be cut off.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "services/keys/input_device.h"

namespace vornel {

class HandleInput final : public InputDevice {
 public:
  explicit HandleInput(void* handle);
  // The reader thread may still be blocked in ReadFile: it is left to end with the process and
  // touches nothing of this object.
  ~HandleInput() override;
  HandleInput(const HandleInput&) = delete;
  HandleInput& operator=(const HandleInput&) = delete;

  // Waits until bytes or the input's end have come (at most timeout_ms; 0 only looks). Throws
  // Interrupted when a terminating event has come, also during the wait.
  [[nodiscard]] InputReady wait(int timeout_ms) override;
  // Bytes read, 0 at the end of the input (a pipe whose writer closed it included), -EINTR when
  // a terminating event came while it waited, -EIO when the handle cannot be read.
  [[nodiscard]] std::int64_t read(char* bytes, std::size_t count) override;

  // What the reader thread and the program share (handle_input.cpp).
  struct Shared;

 private:
  // True once the block or the end is there; false when the wait timed out or a terminating
  // event came.
  bool wait_for_block(unsigned long timeout_ms);

  std::shared_ptr<Shared> shared_;
};

}  // namespace vornel
