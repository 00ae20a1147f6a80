// A host file system decorator on which one file name is read-only, as a file of mode 0444 is
// for a user other than root: an open of it that asks for write access is refused with EACCES.
// Tests that run as root use it to see what a read-only NOTES2.DAT does to a whole run.
#pragma once

#include <string>

#include "services/files/host_file_system.h"

namespace vornel::testing {

class ReadOnlyFileHost : public HostFileSystem {
 public:
  // name: the last component of the host path that is read-only (e.g. "NOTES2.DAT").
  ReadOnlyFileHost(HostFileSystem& inner, std::string name)
      : inner_(inner), name_(std::move(name)) {}

  // An exclusive create is passed on: the file exists, so the host says so (EEXIST) before it
  // looks at the permissions.
  [[nodiscard]] int open(const std::string& path, int flags, unsigned mode) override;
  [[nodiscard]] std::int64_t pread(int fd, char* bytes, std::size_t count,
                                   std::int64_t offset) override {
    return inner_.pread(fd, bytes, count, offset);
  }
  [[nodiscard]] std::int64_t pwrite(int fd, const char* bytes, std::size_t count,
                                    std::int64_t offset) override {
    return inner_.pwrite(fd, bytes, count, offset);
  }
  [[nodiscard]] int close(int fd) override { return inner_.close(fd); }
  [[nodiscard]] HostStatus status(int fd) override { return inner_.status(fd); }
  [[nodiscard]] HostListing list_directory(const std::string& path) override {
    return inner_.list_directory(path);
  }
  [[nodiscard]] HostDirectory working_directory() override { return inner_.working_directory(); }
  [[nodiscard]] std::string drive_mappings() override { return inner_.drive_mappings(); }

 private:
  HostFileSystem& inner_;
  std::string name_;
};

}  // namespace vornel::testing
