// The real input device: read(2) on a descriptor, the result or -errno handed back as it came.
#include "services/platform/posix/descriptor_input.h"

#include <unistd.h>

#include <cerrno>

namespace vornel {

std::int64_t DescriptorInput::read(char* bytes, std::size_t count) {
  ssize_t got = ::read(fd_, bytes, count);
  return got >= 0 ? static_cast<std::int64_t>(got) : -errno;
}

}  // namespace vornel
