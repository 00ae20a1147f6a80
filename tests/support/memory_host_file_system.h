// An in-memory host file system, a test double for the fuzzers: folders and files held in a
// map, descriptors with the access they were opened with, read-only files, folders that cannot
// be listed, and a log of every write. It answers as the POSIX host does, with negative errno
// values, so the record-file services run on it unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/files/host_file_system.h"

namespace vornel::fuzz {

class MemoryHostFileSystem : public HostFileSystem {
 public:
  // An empty working directory is one the host cannot tell.
  explicit MemoryHostFileSystem(std::string drive_mappings = {},
                                std::string working_directory = "/");

  // Makes a folder and every folder above it; false when a file stands in the way.
  bool add_folder(const std::string& path, bool listable = true);
  // Makes a file with these bytes (and the folders above it), replacing one that was there;
  // a read-only file refuses every open that asks to write. False when the path cannot hold one.
  bool add_file(const std::string& path, std::string bytes, bool read_only = false);
  // The bytes of the file at the path, or nothing when no file is there.
  [[nodiscard]] std::optional<std::string> file(const std::string& path) const;
  // The paths of every file, in byte order.
  [[nodiscard]] std::vector<std::string> file_paths() const;

  struct Write {
    std::string path;
    std::int64_t offset = 0;
    std::size_t count = 0;
  };
  [[nodiscard]] const std::vector<Write>& writes() const { return writes_; }
  [[nodiscard]] std::size_t open_descriptors() const { return descriptors_.size(); }
  // Every call made so far, of any kind.
  [[nodiscard]] std::int64_t calls() const { return calls_; }
  // A call past this many stops the run as a failed property: a run that should end has not.
  void limit_calls(std::int64_t most) { most_calls_ = most; }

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
  // A POSIX-like host: C: is the root, the other drives the mappings.
  [[nodiscard]] std::optional<HostDrives> own_drives() override { return std::nullopt; }
  [[nodiscard]] HostCharset name_charset() override { return HostCharset::code_page_bytes(); }
  // A held folder is a descriptor of the folder's path; files are found in it by that path, and
  // every lock is granted.
  [[nodiscard]] int open_folder(const std::string& path) override;
  [[nodiscard]] int open_in(int folder, const std::string& name, HostOpenMode mode) override;
  [[nodiscard]] HostListing list_folder(int folder) override;
  [[nodiscard]] HostStatus status_in(int folder, const std::string& name) override;
  [[nodiscard]] int lock(int fd, HostLock lock) override;

 private:
  struct Node {
    bool folder = false;
    bool read_only = false;  // files only
    bool listable = true;    // folders only
    std::string bytes;
    std::uint64_t id = 0;  // the file's own number, which its identity is made of
  };
  struct Descriptor {
    std::string path;
    HostAccess access = HostAccess::kRead;
  };

  // The path as a key of the map: absolute, single slashes, "." and ".." applied.
  void count_call();
  [[nodiscard]] std::string canonical(const std::string& path) const;
  // 0 when every folder above the canonical path exists, else -ENOENT or -ENOTDIR.
  [[nodiscard]] int check_parents(const std::string& canonical_path) const;
  // Makes the folders of a canonical path that are missing; false when a file is in the way.
  [[nodiscard]] bool make_folders(const std::string& canonical_path);
  [[nodiscard]] Descriptor* find(int fd);
  [[nodiscard]] int open_existing(Node& node, const std::string& key, HostOpenMode mode);
  // The path of an entry of a held folder; empty when the descriptor holds no folder or the
  // name is not one component.
  [[nodiscard]] std::string path_in(int folder, const std::string& name);
  [[nodiscard]] static HostStatus status_of(const Node& node);
  Node& new_node(const std::string& key);

  std::string drive_mappings_;
  std::string working_directory_;
  std::map<std::string, Node> nodes_;
  std::map<int, Descriptor> descriptors_;
  std::vector<Write> writes_;
  int next_fd_ = 3;
  std::uint64_t next_id_ = 1;
  std::int64_t calls_ = 0;
  std::int64_t most_calls_ = std::numeric_limits<std::int64_t>::max();
};

}  // namespace vornel::fuzz
