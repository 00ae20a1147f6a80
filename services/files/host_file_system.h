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

// Which file an object is, whatever names lead to it: the device (volume) it lies on and its
// number there. Two descriptors with the same identity reach the same file.
struct HostFileId {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  friend bool operator==(const HostFileId&, const HostFileId&) = default;
};

// The status of an open descriptor (fstat), or of a name in a held folder.
struct HostStatus {
  int result = 0;  // 0, or -errno
  HostFileKind kind = HostFileKind::kOther;
  std::int64_t size = 0;
  HostFileId id;
  std::uint64_t links = 1;  // how many names the file has (hard links)

  // The status of a call that failed with -errno.
  [[nodiscard]] static HostStatus failure(int result) {
    HostStatus status;
    status.result = result;
    return status;
  }
};

// A lock on a whole open file that other programs see: shared while reading, exclusive while
// writing.
enum class HostLock { kShared, kExclusive };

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
  // The character set of the host's file names (HostCharset::code_page_bytes() for a host that
  // keeps names as code page 437 bytes). Every host must say, as for own_drives().
  [[nodiscard]] virtual HostCharset name_charset() = 0;

  // A held folder: a descriptor of the folder itself, closed with close(). While it is held,
  // the files opened in it are named relative to it, so that a rename or a replacement of the
  // folder or of a folder above it cannot send a later open to another folder. On a host that
  // can, others cannot rename or remove the folder while it is held. A descriptor, or -errno
  // (-ENOTDIR for an object that is not a folder).
  [[nodiscard]] virtual int open_folder(const std::string& path) = 0;
  // Opens the entry of a held folder by its name (one component, no separator), following a
  // symbolic link as open() does. A descriptor, or -errno.
  [[nodiscard]] virtual int open_in(int folder, const std::string& name, HostOpenMode mode) = 0;
  // The names in a held folder, as list_directory gives them.
  [[nodiscard]] virtual HostListing list_folder(int folder) = 0;
  // The status of the file that the name in a held folder leads to now, without opening it.
  [[nodiscard]] virtual HostStatus status_in(int folder, const std::string& name) = 0;
  // Locks the whole open file without waiting, so that other programs that lock it, or (where
  // the host has share modes) that would write it, are kept out until the descriptor is
  // closed. 0; -EAGAIN when another program holds the file so that this lock cannot be had;
  // -ENOLCK (or another -errno) when the file system cannot lock at all.
  [[nodiscard]] virtual int lock(int fd, HostLock lock) = 0;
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
  [[nodiscard]] int open_folder(const std::string& path) override {
    return inner_.open_folder(path);
  }
  [[nodiscard]] int open_in(int folder, const std::string& name, HostOpenMode mode) override {
    return inner_.open_in(folder, name, mode);
  }
  [[nodiscard]] HostListing list_folder(int folder) override { return inner_.list_folder(folder); }
  [[nodiscard]] HostStatus status_in(int folder, const std::string& name) override {
    return inner_.status_in(folder, name);
  }
  [[nodiscard]] int lock(int fd, HostLock lock) override { return inner_.lock(fd, lock); }

 protected:
  HostFileSystem& inner_;
};

}  // namespace vornel
