// A host file system decorator on which one file name is read-only, as a file of mode 0444 is
// for a user other than root: an open of it that asks for write access is refused with EACCES.
// Tests that run as root use it to see what a read-only NOTES2.DAT does to a whole run.
#pragma once

#include <string>

#include "services/files/host_file_system.h"

namespace vornel::testing {

class ReadOnlyFileHost : public ForwardingHostFileSystem {
 public:
  // name: the last component of the host path that is read-only (e.g. "NOTES2.DAT").
  ReadOnlyFileHost(HostFileSystem& inner, std::string name)
      : ForwardingHostFileSystem(inner), name_(std::move(name)) {}

  // An exclusive create is passed on: the file exists, so the host says so (EEXIST) before it
  // looks at the permissions.
  [[nodiscard]] int open(const std::string& path, HostOpenMode mode) override;
  [[nodiscard]] int open_in(int folder, const std::string& name, HostOpenMode mode) override;

 private:
  std::string name_;
};

}  // namespace vornel::testing
