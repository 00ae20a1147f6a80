// write(2) until every byte is out or the descriptor refuses.
#include "services/platform/posix/descriptor_output.h"

#include <unistd.h>

#include <cerrno>

namespace vornel {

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
