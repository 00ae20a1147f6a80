// The real host file system: each operation is one system call (a directory listing is one
// opendir/readdir/closedir round), with the result or -errno handed back as it came.
#include "services/platform/posix/posix_host_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace vornel {

namespace {

std::string environment_drive_mappings() {
  const char* value = std::getenv("VORNEL_DRIVES");
  return value != nullptr ? std::string(value) : std::string();
}

// A created file gets normal attributes: what the umask leaves of read and write for all.
constexpr mode_t kCreatedFileMode = 0666;

int open_flags(HostOpenMode mode) {
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  switch (mode.access) {
    case HostAccess::kRead:
      flags |= O_RDONLY;
      break;
    case HostAccess::kWrite:
      flags |= O_WRONLY;
      break;
    case HostAccess::kReadWrite:
      flags |= O_RDWR;
      break;
  }
  switch (mode.creation) {
    case HostCreation::kOpenExisting:
      break;
    case HostCreation::kCreateNew:
      flags |= O_CREAT | O_EXCL;
      break;
    case HostCreation::kOpenOrCreate:
      flags |= O_CREAT;
      break;
    case HostCreation::kCreateOrTruncate:
      flags |= O_CREAT | O_TRUNC;
      break;
  }
  return flags;
}

HostFileKind kind_of(mode_t mode) {
  if (S_ISREG(mode)) return HostFileKind::kRegular;
  if (S_ISDIR(mode)) return HostFileKind::kDirectory;
  if (S_ISCHR(mode)) return HostFileKind::kCharacterDevice;
  return HostFileKind::kOther;
}

}  // namespace

PosixHostFileSystem::PosixHostFileSystem()
    : drive_mappings_(environment_drive_mappings()), charset_(HostCharset::from_locale()) {}

PosixHostFileSystem::PosixHostFileSystem(std::string drive_mappings)
    : drive_mappings_(std::move(drive_mappings)), charset_(HostCharset::from_locale()) {}

int PosixHostFileSystem::open(const std::string& path, HostOpenMode mode) {
  int fd = ::open(path.c_str(), open_flags(mode), kCreatedFileMode);
  return fd >= 0 ? fd : -errno;
}

std::int64_t PosixHostFileSystem::pread(int fd, char* bytes, std::size_t count,
                                        std::int64_t offset) {
  ssize_t n = ::pread(fd, bytes, count, static_cast<off_t>(offset));
  return n >= 0 ? static_cast<std::int64_t>(n) : -errno;
}

std::int64_t PosixHostFileSystem::pwrite(int fd, const char* bytes, std::size_t count,
                                         std::int64_t offset) {
  ssize_t n = ::pwrite(fd, bytes, count, static_cast<off_t>(offset));
  return n >= 0 ? static_cast<std::int64_t>(n) : -errno;
}

int PosixHostFileSystem::close(int fd) {
  return ::close(fd) == 0 ? 0 : -errno;
}

HostStatus PosixHostFileSystem::status(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return {-errno, HostFileKind::kOther, 0};
  return {0, kind_of(info.st_mode), static_cast<std::int64_t>(info.st_size)};
}

int PosixHostFileSystem::sync_data(int fd) {
  return ::fdatasync(fd) == 0 ? 0 : -errno;
}

HostListing PosixHostFileSystem::list_directory(const std::string& path) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), ::closedir);
  if (!dir) return {-errno, {}};
  HostListing listing;
  errno = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") listing.names.push_back(std::move(name));
    errno = 0;
  }
  if (errno != 0) return {-errno, {}};
  return listing;
}

HostDirectory PosixHostFileSystem::working_directory() {
  std::unique_ptr<char, void (*)(void*)> path(::getcwd(nullptr, 0), std::free);
  if (!path) return {-errno, {}};
  return {0, path.get()};
}

}  // namespace vornel
