// The read-only file's opens.
#include "tests/support/read_only_file_host.h"

#include <cerrno>

namespace vornel::testing {

int ReadOnlyFileHost::open(const std::string& path, HostOpenMode mode) {
  bool wants_write = mode.access != HostAccess::kRead;
  bool names_it = path.size() >= name_.size() + 1 && path.ends_with("/" + name_);
  if (wants_write && names_it && mode.creation != HostCreation::kCreateNew) return -EACCES;
  return inner_.open(path, mode);
}

}  // namespace vornel::testing
