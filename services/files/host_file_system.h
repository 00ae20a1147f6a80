// The host file system seam: every call the record-file services make to the host goes through
// this interface, so that tests can fail any chosen call with any chosen error code (their
// fault-injecting host is in tests/support). The real hosts are in services/platform/; here is
// also a forwarding host that others change a few calls of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/charset/host_charset.h"

namespace vornel {

// What kind of object an open descriptor refers to.
enum class HostFileKind { kRegular, kDirectory, kCharacterDevice, kOther };

// The status of an open descriptor (fstat).
struct HostStatus {
  int result = 0;  // 0, or -errno
  HostFileKind kind = HostFileKind::kOther;
  std::int64_t size = 0;
};

// The names in a directory, without "." and "..", in no particular order.
struct HostListing {
  int result = 0;  // 0, or -errno
  std::vector<std::string> names;
};

// The process's working directory as a host path.
struct HostDirectory {
  int result = 0;  // 0, or -errno
  std::string path;
};

// The drives of a host that has drive letters of its own: the host folder at the root of each
// drive that is there (such as "C:/"), and the current drive, whose current directory is the
// process's working directory.
struct HostDrives {
  char current = 'C';
  std::vector<std::pair<char, std::string>> roots;
};

// What an open asks of the host: the access, and what to do when the file is missing or there.
// Each host turns it into its own terms (open(2) flags; a creation disposition elsewhere).
enum class HostAccess { kRead, kWrite, kReadWrite };
enum class HostCreation {
  kOpenExisting,      // refused when the file is missing
  kCreateNew,         // makes the file; refused when it is there already
  kOpenOrCreate,      // opens it, making it (empty) when missing
  kCreateOrTruncate,  // opens it emptied, making it when missing
};
struct HostOpenMode {
  HostAccess access = HostAccess::kRead;
  HostCreation creation = HostCreation::kOpenExisting;
  friend bool operator==(const HostOpenMode&, const HostOpenMode&) = default;
};

// Failures are returned as negative errno values; global errno is never the channel.
class HostFileSystem {
 public:
  virtual ~HostFileSystem() = default;

  // A descriptor, or -errno. A file made gets normal attributes (read and write for all, as
  // the host's defaults leave them).
  [[nodiscard]] virtual int open(const std::string& path, HostOpenMode mode) = 0;
  // Bytes transferred (possibly fewer than asked), or -errno. Exactly one transfer.
  [[nodiscard]] virtual std::int64_t pread(int fd, char* bytes, std::size_t count,
                                           std::int64_t offset) = 0;
  [[nodiscard]] virtual std::int64_t pwrite(int fd, const char* bytes, std::size_t count,
                                            std::int64_t offset) = 0;
  // 0, or -errno. The descriptor is released either way.
  [[nodiscard]] virtual int close(int fd) = 0;
  [[nodiscard]] virtual HostStatus status(int fd) = 0;
  // Puts the data written through the descriptor on the medium (fdatasync). 0, or -errno.
  [[nodiscard]] virtual int sync_data(int fd) = 0;
  [[nodiscard]] virtual HostListing list_directory(const std::string& path) = 0;
  [[nodiscard]] virtual HostDirectory working_directory() = 0;
  // The drive letters given host folders, in the form "A=/media/floppy;D=/srv/paf".
  [[nodiscard]] virtual std::string drive_mappings() = 0;
  // The host's own drive letters, for a host that has them; nullopt for one that has not: there
  // drive C: is the root "/" and the current drive, and drive_mappings() gives the others.
  // Every host must say (no default): a wrapper that forgot to pass it on would move every
  // drive of a host that has its own.
  [[nodiscard]] virtual std::optional<HostDrives> own_drives() = 0;
  // The character set of the host's file names. Hosts that do not say keep names as code page
  // 437 bytes.
  [[nodiscard]] virtual HostCharset name_charset() { return HostCharset::code_page_bytes(); }
};

// Passes every call to another host unchanged: the base of hosts that change only a few calls.
class ForwardingHostFileSystem : public HostFileSystem {
 public:
  explicit ForwardingHostFileSystem(HostFileSystem& inner) : inner_(inner) {}

  [[nodiscard]] int open(const std::string& path, HostOpenMode mode) override {
    return inner_.open(path, mode);
  }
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
  [[nodiscard]] int sync_data(int fd) override { return inner_.sync_data(fd); }
  [[nodiscard]] HostListing list_directory(const std::string& path) override {
    return inner_.list_directory(path);
  }
  [[nodiscard]] HostDirectory working_directory() override { return inner_.working_directory(); }
  [[nodiscard]] std::string drive_mappings() override { return inner_.drive_mappings(); }
  [[nodiscard]] std::optional<HostDrives> own_drives() override { return inner_.own_drives(); }
  [[nodiscard]] HostCharset name_charset() override { return inner_.name_charset(); }

 protected:
  HostFileSystem& inner_;
};

}  // namespace vornel
