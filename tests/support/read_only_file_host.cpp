// The read-only file's opens.
#include "tests/support/read_only_file_host.h"

#include <cerrno>

namespace vornel::testing {

// Refuses an open of one file name with -EACCES before the inner host is asked when the access is
// anything but read; everything else, exclusive creates included, is forwarded unchanged.
int ReadOnlyFileHost::open(const std::string& path, HostOpenMode mode) {
  bool wants_write = mode.access != HostAccess::kRead;
  // The slash keeps a longer name such as XNOTES2.DAT from matching.
  bool names_it = path.size() >= name_.size() + 1 && path.ends_with("/" + name_);
  if (wants_write && names_it && mode.creation != HostCreation::kCreateNew) return -EACCES;
  return inner_.open(path, mode);
}

int ReadOnlyFileHost::open_in(int folder, const std::string& name, HostOpenMode mode) {
  bool wants_write = mode.access != HostAccess::kRead;
  if (wants_write && name == name_ && mode.creation != HostCreation::kCreateNew) return -EACCES;
  return inner_.open_in(folder, name, mode);
}

}  // namespace vornel::testing
