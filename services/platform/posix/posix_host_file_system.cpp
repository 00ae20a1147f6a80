// The real host file system: each operation is one system call (a directory listing is one
// opendir/readdir/closedir round), with the result or -errno handed back as it came. Held
// folders are directory descriptors that the opens in them are relative to (openat); locks are
// open file description locks (fcntl F_OFD_SETLK).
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

HostStatus status_of(const struct stat& info) {
  return {
      0, kind_of(info.st_mode), static_cast<std::int64_t>(info.st_size),
      HostFileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)},
      static_cast<std::uint64_t>(info.st_nlink)};
}

// The names of an opened directory stream, which is closed after.
HostListing names_in(DIR* opened) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opened, ::closedir);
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
  if (::fstat(fd, &info) != 0) return HostStatus::failure(-errno);
  return status_of(info);
}

int PosixHostFileSystem::sync_data(int fd) {
  return ::fdatasync(fd) == 0 ? 0 : -errno;
}

HostListing PosixHostFileSystem::list_directory(const std::string& path) {
  return names_in(::opendir(path.c_str()));
}

int PosixHostFileSystem::open_folder(const std::string& path) {
  // O_PATH: a folder that may be searched but not read can still be held.
  int fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  return fd >= 0 ? fd : -errno;
}

int PosixHostFileSystem::open_in(int folder, const std::string& name, HostOpenMode mode) {
  if (name.empty() || name.find('/') != std::string::npos) return -EINVAL;
  int fd = ::openat(folder, name.c_str(), open_flags(mode), kCreatedFileMode);
  return fd >= 0 ? fd : -errno;
}

HostListing PosixHostFileSystem::list_folder(int folder) {
  // The listing reads through a descriptor of its own, so the held one keeps its place.
  int copy = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (copy < 0) return {-errno, {}};
  DIR* dir = ::fdopendir(copy);
  if (dir == nullptr) {
    const int error = errno;
    ::close(copy);
    return {-error, {}};
  }
  return names_in(dir);
}

HostStatus PosixHostFileSystem::status_in(int folder, const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return HostStatus::failure(-EINVAL);
  struct stat info {};
  if (::fstatat(folder, name.c_str(), &info, 0) != 0) return HostStatus::failure(-errno);
  return status_of(info);
}

int PosixHostFileSystem::lock(int fd, HostLock lock) {
  // An open file description lock on the whole file: other programs' fcntl record locks
  // conflict with it, and it lasts as long as the descriptor, whoever else closes the file.
  struct flock whole {};
  whole.l_type = lock == HostLock::kExclusive ? F_WRLCK : F_RDLCK;
  whole.l_whence = SEEK_SET;
  whole.l_start = 0;
  whole.l_len = 0;
  if (::fcntl(fd, F_OFD_SETLK, &whole) == 0) return 0;
  // EACCES and EAGAIN both mean that another program holds a lock in the way.
  if (errno == EACCES || errno == EAGAIN) return -EAGAIN;
  return -errno;
}

HostDirectory PosixHostFileSystem::working_directory() {
  std::unique_ptr<char, void (*)(void*)> path(::getcwd(nullptr, 0), std::free);
  if (!path) return {-errno, {}};
  return {0, path.get()};
}

}  // namespace vornel
