// The seam through which the key readers reach their input: one wait and one read, each a
// single system call on the real device (services/platform/posix/descriptors.h), so that
// a test can make a read fail, come short or end in process, as the host file system seam lets
// it fail a file operation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vornel {

// What a wait for input found.
struct InputReady {
  bool input = false;   // the input has bytes (or its end) to read
  bool hangup = false;  // the input's other side has gone away
  bool woken = false;   // a signal came that does not end the run (a window size change)
};

class InputDevice {
 public:
  virtual ~InputDevice() = default;
  // Waits at most timeout_ms (-1: no limit, 0: only looks), woken by the program's signals;
  // throws Interrupted for a terminating one.
  [[nodiscard]] virtual InputReady wait(int timeout_ms) = 0;
  // Bytes read (0 at the end of the input), or -errno.
  [[nodiscard]] virtual std::int64_t read(char* bytes, std::size_t count) = 0;
};

}  // namespace vornel
