// The read-only host: opens without write access pass through, everything else is refused.
#include "repair/read_only_host.h"

#include <fcntl.h>

#include <cerrno>

namespace vornel {

namespace {

constexpr int kChangingFlags = O_CREAT | O_TRUNC | O_APPEND;

}  // namespace

int ReadOnlyHostFileSystem::open(const std::string& path, int flags, unsigned mode) {
  if ((flags & O_ACCMODE) != O_RDONLY || (flags & kChangingFlags) != 0) return -EACCES;
  return inner_.open(path, flags, mode);
}

std::int64_t ReadOnlyHostFileSystem::pwrite(int /*fd*/, const char* /*bytes*/,
                                            std::size_t /*count*/, std::int64_t /*offset*/) {
  return -EBADF;  // no descriptor of this host is open for writing
}

}  // namespace vornel
