// poll() over the input, the interrupt wake-up pipe and the caller's own descriptor.
#include "services/console/terminal/input_wait.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "services/runtime/interrupts.h"

namespace vornel {

// Blocks in poll until the input, the interrupt pipe or the caller's descriptor has something to
// report, and tells the caller about the first and the last; a timeout leaves the three flags
// false. The output side, write_all, repeats short writes until the whole block is out.
InputReady wait_for_input(int fd, int timeout_ms, int other_fd) {
  for (;;) {
    throw_if_interrupted();
    pollfd fds[3] = {{fd, POLLIN, 0}, {interrupt_wake_fd(), POLLIN, 0}, {other_fd, POLLIN, 0}};
    int ready = ::poll(fds, 3, timeout_ms);  // negative descriptors are skipped by poll
    if (ready < 0) {
      if (errno == EINTR) continue;
      return {.input = false, .hangup = true, .other = false};
    }
    // A signal that came during the wait is thrown here, before its wake-up could pass for a
    // timeout.
    throw_if_interrupted();
    InputReady result;
    result.input = (fds[0].revents & POLLIN) != 0;
    result.hangup = (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    result.other = (fds[2].revents & POLLIN) != 0;
    return result;
  }
}

bool write_all(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace vornel
