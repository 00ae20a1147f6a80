// The read-only host: opens without write access pass through, everything else is refused.
#include "repair/read_only_host.h"

#include <cerrno>

namespace vornel {

int ReadOnlyHostFileSystem::open(const std::string& path, HostOpenMode mode) {
  if (mode.access != HostAccess::kRead || mode.creation != HostCreation::kOpenExisting) {
    return -EACCES;
  }
  return inner_.open(path, mode);
}

int ReadOnlyHostFileSystem::open_in(int folder, const std::string& name, HostOpenMode mode) {
  if (mode.access != HostAccess::kRead || mode.creation != HostCreation::kOpenExisting) {
    return -EACCES;
  }
  return inner_.open_in(folder, name, mode);
}

std::int64_t ReadOnlyHostFileSystem::pwrite(int /*fd*/, const char* /*bytes*/,
                                            std::size_t /*count*/, std::int64_t /*offset*/) {
  return -EBADF;  // no descriptor of this host is open for writing
}

}  // namespace vornel
