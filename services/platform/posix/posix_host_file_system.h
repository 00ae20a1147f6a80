// The real host file system on a POSIX system: one system call per operation, no caching,
// descriptors that close on exec, folders held as descriptors, whole-file advisory locks.
#pragma once

#include <string>

#include "services/charset/host_charset.h"
#include "services/files/host_file_system.h"

namespace vornel {

// The real host: one system call per operation, no caching, descriptors close on exec.
class PosixHostFileSystem : public HostFileSystem {
 public:
  // The drive mappings come from the environment variable VORNEL_DRIVES, and the character set
  // of names from the locale (LC_CTYPE) in force when the host is made.
  PosixHostFileSystem();
  explicit PosixHostFileSystem(std::string drive_mappings);

  // Opens without taking a terminal as the controlling one and without waiting on a FIFO;
  // descriptors close on exec.
  [[nodiscard]] int open(const std::string& path, HostOpenMode mode) override;
  [[nodiscard]] std::int64_t pread(int fd, char* bytes, std::size_t count,
                                   std::int64_t offset) override;
  [[nodiscard]] std::int64_t pwrite(int fd, const char* bytes, std::size_t count,
                                    std::int64_t offset) override;
  [[nodiscard]] int close(int fd) override;
  [[nodiscard]] HostStatus status(int fd) override;
  [[nodiscard]] int sync_data(int fd) override;
  [[nodiscard]] HostListing list_directory(const std::string& path) override;
  [[nodiscard]] HostDirectory working_directory() override;
  [[nodiscard]] std::string drive_mappings() override { return drive_mappings_; }
  // C: is the root; the other drives are the mappings.
  [[nodiscard]] std::optional<HostDrives> own_drives() override { return std::nullopt; }
  [[nodiscard]] HostCharset name_charset() override { return charset_; }
  [[nodiscard]] int open_folder(const std::string& path) override;
  [[nodiscard]] int open_in(int folder, const std::string& name, HostOpenMode mode) override;
  [[nodiscard]] HostListing list_folder(int folder) override;
  [[nodiscard]] HostStatus status_in(int folder, const std::string& name) override;
  // An open file description lock (fcntl F_OFD_SETLK) on the whole file.
  [[nodiscard]] int lock(int fd, HostLock lock) override;

 private:
  std::string drive_mappings_;
  HostCharset charset_;
};

}  // namespace vornel
