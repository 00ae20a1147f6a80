// The real host file system on Windows: one system call per operation (a listing is one
// FindFirstFileW/FindNextFileW round), names in UTF-8 inside the program and UTF-16 at the
// system, errors read through the one list of Windows codes (services/files/windows_errors.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "services/files/host_file_system.h"

namespace vornel {

// Descriptors are small numbers indexing a table of the system's handles. Files are opened
// sharing reading and writing with other programs, as DOS opens a file without sharing
// restrictions; deleting or renaming a file held open is refused, as on DOS. The drives are the
// system's own, the current drive and folder the process's; the system's device names (CON,
// NUL, COM1...) are never opened, and a path with a wildcard names nothing.
class Win32HostFileSystem : public HostFileSystem {
 public:
  Win32HostFileSystem() = default;
  ~Win32HostFileSystem() override;
  Win32HostFileSystem(const Win32HostFileSystem&) = delete;
  Win32HostFileSystem& operator=(const Win32HostFileSystem&) = delete;

  [[nodiscard]] int open(const std::string& path, HostOpenMode mode) override;
  [[nodiscard]] std::int64_t pread(int fd, char* bytes, std::size_t count,
                                   std::int64_t offset) override;
  [[nodiscard]] std::int64_t pwrite(int fd, const char* bytes, std::size_t count,
                                    std::int64_t offset) override;
  [[nodiscard]] int close(int fd) override;
  [[nodiscard]] HostStatus status(int fd) override;
  [[nodiscard]] int sync_data(int fd) override;
  [[nodiscard]] HostListing list_directory(const std::string& path) override;
  // The process's current folder with '/' between components and the drive letter in upper
  // case ("Z:/tmp/paf"); host paths use '/' throughout, which the system takes as '\'.
  [[nodiscard]] HostDirectory working_directory() override;
  // Drive letters are the system's own: there is nothing to map.
  [[nodiscard]] std::string drive_mappings() override { return {}; }
  // The drives the system has now (GetLogicalDrives), each at "X:/", and the drive of the
  // current folder (C: when that folder is on no drive letter).
  [[nodiscard]] std::optional<HostDrives> own_drives() override;
  [[nodiscard]] HostCharset name_charset() override { return HostCharset::utf8(); }
  // A held folder is a handle of the folder opened without delete sharing, so that nobody can
  // rename or remove it (or a folder above it) while it is held; the files in it are opened by
  // its path, which the held handle keeps naming it.
  [[nodiscard]] int open_folder(const std::string& path) override;
  [[nodiscard]] int open_in(int folder, const std::string& name, HostOpenMode mode) override;
  [[nodiscard]] HostListing list_folder(int folder) override;
  [[nodiscard]] HostStatus status_in(int folder, const std::string& name) override;
  // Reopens the file by its path sharing only reading with others: refused (-EAGAIN) while
  // another handle has it open for writing, and keeping every later writer out. The file's own
  // handle shares writing and would refuse that open too, so it is closed first; the file
  // reopened must be the same file (its identity), else the descriptor is released and the
  // lock fails with -ENOENT: the file opened is no longer at its name.
  [[nodiscard]] int lock(int fd, HostLock lock) override;

 private:
  struct Entry {
    void* handle = nullptr;  // nullptr where a descriptor is free
    unsigned long access = 0;
    std::string folder;  // the host path of a held folder; empty for a file
    std::string path;    // the host path a file was opened by
  };
  // The handle of a descriptor, or nullptr when the descriptor is not open.
  [[nodiscard]] void* handle_of(int fd) const;
  [[nodiscard]] const Entry* entry_of(int fd) const;
  // A descriptor for the handle, or -EMFILE (the handle is then closed).
  [[nodiscard]] int add(Entry entry);
  [[nodiscard]] int open_path(const std::string& path, HostOpenMode mode);
  // The host path of an entry of a held folder; empty when there is none.
  [[nodiscard]] std::string path_in(int folder, const std::string& name) const;

  std::vector<Entry> entries_;
};

}  // namespace vornel
