// The read-only file's opens.
#include "tests/faults/read_only_file_host.h"

#include <fcntl.h>

#include <cerrno>

namespace vornel::testing {

int ReadOnlyFileHost::open(const std::string& path, int flags, unsigned mode) {
  bool wants_write = (flags & O_ACCMODE) != O_RDONLY;
  // The slash makes the whole last component match: with NOTES2.DAT, "/d/NOTES2.DAT" is caught but
  // "/d/OLDNOTES2.DAT" and a bare "NOTES2.DAT" are not.
  bool names_it = path.size() >= name_.size() + 1 && path.ends_with("/" + name_);
  if (wants_write && names_it && (flags & O_EXCL) == 0) return -EACCES;
  return inner_.open(path, flags, mode);
}

}  // namespace vornel::testing
