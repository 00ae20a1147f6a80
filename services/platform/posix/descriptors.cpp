// The real input device: read(2) on a descriptor, the result or -errno handed back as it came;
// poll() over the input and the signals' wake-up pipe; and write(2) until every byte is out or
// the descriptor refuses.
#include "services/platform/posix/descriptors.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "services/platform/posix/signal_handlers.h"
#include "services/runtime/interrupts.h"

namespace vornel {

std::int64_t DescriptorInput::read(char* bytes, std::size_t count) {
  ssize_t got = ::read(fd_, bytes, count);
  return got >= 0 ? static_cast<std::int64_t>(got) : -errno;
}

InputReady wait_for_input(int fd, int timeout_ms) {
  const int wake_fd = signal_wake_fd();
  for (;;) {
    honour_stop_request();
    throw_if_interrupted();
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake_fd, POLLIN, 0}};
    int ready = ::poll(fds, 2, timeout_ms);  // a negative descriptor is skipped by poll
    if (ready < 0) {
      if (errno == EINTR) continue;
      return {.input = false, .hangup = true, .woken = false};
    }
    throw_if_interrupted();
    InputReady result;
    result.input = (fds[0].revents & POLLIN) != 0;
    result.hangup = (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    // Several signals in a row are one wake-up.
    result.woken = (fds[1].revents & POLLIN) != 0;
    if (result.woken) drain_signal_wake();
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
