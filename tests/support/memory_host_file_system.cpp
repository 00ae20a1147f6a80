// The in-memory host: paths resolved the way the kernel resolves them, open flags and access
// checked the way open(2), pread(2) and pwrite(2) check them.
#include "tests/support/memory_host_file_system.h"

#include <algorithm>
#include <cerrno>

#include "tests/fuzz/fuzz_input.h"

namespace vornel::fuzz {

namespace {

// The file system is one flat map from canonical absolute paths to nodes; folders are entries of
// their own, and the tree exists only in the slashes of the keys. A call with a path turns it into
// a key with canonical, checks the folders above it with check_parents and then looks the node up,
// while calls on a held folder first build the path from its descriptor. Descriptors keep the key
// rather than the node, so every transfer looks the node up again. Nodes are never removed from
// the map, which is what lets those lookups use at().
std::vector<std::string> pieces_of(const std::string& path) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // The loop runs one step past the end so that a last piece without a closing slash is taken too.
  // Empty pieces are dropped: "/a//b/" gives "a" and "b".
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (i > start) pieces.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return pieces;
}

// Expects a canonical path, which has a slash in front and none at the end: "/a/b" gives "/a", and
// "/a" gives "/".
std::string parent_of(const std::string& canonical_path) {
  std::size_t slash = canonical_path.rfind('/');
  return slash == 0 ? std::string("/") : canonical_path.substr(0, slash);
}

// Must be asked of the path as the caller wrote it, because canonical drops the closing slash.
bool ends_in_slash(const std::string& path) {
  return !path.empty() && path.back() == '/';
}

}  // namespace

MemoryHostFileSystem::MemoryHostFileSystem(std::string drive_mappings,
                                           std::string working_directory)
    : drive_mappings_(std::move(drive_mappings)), working_directory_(std::move(working_directory)) {
  // The root needs a node of its own, since make_folders and check_parents work on pieces and the
  // root has none.
  new_node("/").folder = true;
}

// Resets whatever the key held and gives it a fresh id; ids are not reused, so two nodes never
// share one. The reference stays good while other nodes are added, as std::map does not move its
// elements.
MemoryHostFileSystem::Node& MemoryHostFileSystem::new_node(const std::string& key) {
  Node& node = nodes_[key];
  node = Node{};
  node.id = next_id_++;
  return node;
}

void MemoryHostFileSystem::count_call() {
  ++calls_;
  // Checked after counting: with a limit of 5, the sixth call fails.
  FUZZ_CHECK(calls_ <= most_calls_,
             "more host calls than the work can need: " + std::to_string(most_calls_) + " allowed");
}

std::string MemoryHostFileSystem::canonical(const std::string& path) const {
  // An empty path stays empty instead of becoming the working directory; callers turn the empty
  // key into a refusal.
  if (path.empty()) return {};
  std::vector<std::string> pieces;
  // With the working directory "/w", "a/../b" becomes "/w/b".
  std::string full = path.front() == '/' ? path : working_directory_ + "/" + path;
  for (std::string& piece : pieces_of(full)) {
    if (piece == ".") continue;
    if (piece == "..") {
      // At the root ".." has nothing to remove and stays at the root.
      if (!pieces.empty()) pieces.pop_back();
      continue;
    }
    pieces.push_back(std::move(piece));
  }
  std::string joined;
  for (const std::string& piece : pieces) joined += "/" + piece;
  return joined.empty() ? std::string("/") : joined;
}

int MemoryHostFileSystem::check_parents(const std::string& canonical_path) const {
  std::string so_far;
  std::vector<std::string> pieces = pieces_of(canonical_path);
  // The last piece is left out, since an open may be about to create it: for "/a/b/c" only "/a"
  // and "/a/b" are checked.
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
    so_far += "/" + pieces[i];
    auto node = nodes_.find(so_far);
    if (node == nodes_.end()) return -ENOENT;
    if (!node->second.folder) return -ENOTDIR;
  }
  return 0;
}

bool MemoryHostFileSystem::make_folders(const std::string& canonical_path) {
  std::string so_far;
  for (const std::string& piece : pieces_of(canonical_path)) {
    so_far += "/" + piece;
    auto existing = nodes_.find(so_far);
    // A file's own folders always exist already, so when a file stands in the way nothing has been
    // made before this return.
    if (existing != nodes_.end() && !existing->second.folder) return false;
    if (existing == nodes_.end()) new_node(so_far).folder = true;
  }
  return true;
}

bool MemoryHostFileSystem::add_folder(const std::string& path, bool listable) {
  std::string key = canonical(path);
  if (key.empty() || !make_folders(key)) return false;
  // Only the last folder takes the flag; folders made above it stay listable.
  nodes_[key].listable = listable;
  return true;
}

bool MemoryHostFileSystem::add_file(const std::string& path, std::string bytes, bool read_only) {
  std::string key = canonical(path);
  if (key.empty() || key == "/") return false;
  auto existing = nodes_.find(key);
  if (existing != nodes_.end() && existing->second.folder) return false;
  if (!make_folders(parent_of(key))) return false;
  // A replaced file keeps its node and so its id, and descriptors already open on it see the new
  // bytes.
  Node& node = existing != nodes_.end() ? existing->second : new_node(key);
  node.folder = false;
  node.read_only = read_only;
  node.bytes = std::move(bytes);
  return true;
}

std::optional<std::string> MemoryHostFileSystem::file(const std::string& path) const {
  auto node = nodes_.find(canonical(path));
  if (node == nodes_.end() || node->second.folder) return std::nullopt;
  return node->second.bytes;
}

std::vector<std::string> MemoryHostFileSystem::file_paths() const {
  std::vector<std::string> paths;
  for (const auto& [path, node] : nodes_) {
    if (!node.folder) paths.push_back(path);
  }
  return paths;
}

int MemoryHostFileSystem::open(const std::string& path, HostOpenMode mode) {
  count_call();
  std::string key = canonical(path);
  if (key.empty()) return -ENOENT;
  if (int parents = check_parents(key); parents != 0) return parents;
  auto existing = nodes_.find(key);
  if (existing != nodes_.end()) {
    // Comes before the other checks, so kCreateNew reports -EEXIST for a folder as well as for a
    // file.
    if (mode.creation == HostCreation::kCreateNew) return -EEXIST;
    if (!existing->second.folder && ends_in_slash(path)) return -ENOTDIR;
    return open_existing(existing->second, key, mode);
  }
  if (mode.creation == HostCreation::kOpenExisting) return -ENOENT;
  if (ends_in_slash(path)) return -EISDIR;
  // A new node is an ordinary writable file, so none of the refusals in open_existing can apply to
  // it.
  return open_existing(new_node(key), key, mode);
}

int MemoryHostFileSystem::open_existing(Node& node, const std::string& key, HostOpenMode mode) {
  const HostAccess access = mode.access;
  if (node.folder && access != HostAccess::kRead) return -EISDIR;
  if (node.read_only && access != HostAccess::kRead) return -EACCES;
  const bool truncates = mode.creation == HostCreation::kCreateOrTruncate;
  // An open for reading leaves the bytes alone even when its creation mode asks to truncate.
  if (!node.folder && truncates && access != HostAccess::kRead) node.bytes.clear();
  // Numbers only go up, so a closed descriptor is not handed out again and its later use gets
  // -EBADF.
  int fd = next_fd_++;
  descriptors_[fd] = Descriptor{key, access};
  return fd;
}

MemoryHostFileSystem::Descriptor* MemoryHostFileSystem::find(int fd) {
  auto descriptor = descriptors_.find(fd);
  return descriptor == descriptors_.end() ? nullptr : &descriptor->second;
}

std::int64_t MemoryHostFileSystem::pread(int fd, char* bytes, std::size_t count,
                                         std::int64_t offset) {
  count_call();
  Descriptor* descriptor = find(fd);
  if (descriptor == nullptr || descriptor->access == HostAccess::kWrite) return -EBADF;
  if (offset < 0) return -EINVAL;
  Node& node = nodes_.at(descriptor->path);
  if (node.folder) return -EISDIR;
  if (static_cast<std::uint64_t>(offset) >= node.bytes.size()) return 0;
  std::size_t start = static_cast<std::size_t>(offset);
  // A read that crosses the end is cut short: 5 bytes asked at offset 8 of a 10-byte file give 2.
  std::size_t n = std::min(count, node.bytes.size() - start);
  std::copy_n(node.bytes.data() + start, n, bytes);
  return static_cast<std::int64_t>(n);
}

std::int64_t MemoryHostFileSystem::pwrite(int fd, const char* bytes, std::size_t count,
                                          std::int64_t offset) {
  count_call();
  Descriptor* descriptor = find(fd);
  if (descriptor == nullptr || descriptor->access == HostAccess::kRead) return -EBADF;
  if (offset < 0) return -EINVAL;
  // No folder check is needed, because folders are only ever opened for reading and the access
  // test above has turned those descriptors away.
  Node& node = nodes_.at(descriptor->path);
  std::size_t start = static_cast<std::size_t>(offset);
  // A write past the end fills the gap with zero bytes: 2 bytes at offset 10 of a 4-byte file make
  // it 12 long, with 4 to 9 zero.
  if (node.bytes.size() < start + count) node.bytes.resize(start + count, '\0');
  std::copy_n(bytes, count, node.bytes.data() + start);
  writes_.push_back(Write{descriptor->path, offset, count});
  return static_cast<std::int64_t>(count);
}

int MemoryHostFileSystem::close(int fd) {
  count_call();
  return descriptors_.erase(fd) == 1 ? 0 : -EBADF;
}

HostStatus MemoryHostFileSystem::status(int fd) {
  count_call();
  Descriptor* descriptor = find(fd);
  if (descriptor == nullptr) return HostStatus::failure(-EBADF);
  return status_of(nodes_.at(descriptor->path));
}

HostStatus MemoryHostFileSystem::status_of(const Node& node) {
  if (node.folder) return {0, HostFileKind::kDirectory, 0, {1, node.id}, 1};
  return {0, HostFileKind::kRegular, static_cast<std::int64_t>(node.bytes.size()), {1, node.id}, 1};
}

int MemoryHostFileSystem::sync_data(int fd) {
  count_call();
  // Writes change the node at once, so there is nothing to flush and only the descriptor is
  // checked.
  return find(fd) == nullptr ? -EBADF : 0;
}

HostListing MemoryHostFileSystem::list_directory(const std::string& path) {
  count_call();
  std::string key = canonical(path);
  if (key.empty()) return {-ENOENT, {}};
  if (int parents = check_parents(key); parents != 0) return {parents, {}};
  auto folder = nodes_.find(key);
  if (folder == nodes_.end()) return {-ENOENT, {}};
  if (!folder->second.folder) return {-ENOTDIR, {}};
  if (!folder->second.listable) return {-EACCES, {}};
  HostListing listing;
  // The closing slash keeps "/ab" out of the listing of "/a"; the root's key already ends in one.
  const std::string prefix = key == "/" ? key : key + "/";
  // Keys that share a prefix lie together in the map, so the walk can stop at the first that
  // differs. upper_bound steps over a key equal to the prefix, which keeps the root out of its own
  // listing.
  for (auto node = nodes_.upper_bound(prefix);
       node != nodes_.end() && node->first.compare(0, prefix.size(), prefix) == 0; ++node) {
    std::string rest = node->first.substr(prefix.size());
    // What still holds a slash lies deeper: under "/a", the key "/a/b/c" leaves "b/c" and is
    // skipped.
    if (rest.find('/') == std::string::npos) listing.names.push_back(std::move(rest));
  }
  return listing;
}

int MemoryHostFileSystem::open_folder(const std::string& path) {
  count_call();
  std::string key = canonical(path);
  if (key.empty()) return -ENOENT;
  if (int parents = check_parents(key); parents != 0) return parents;
  auto folder = nodes_.find(key);
  if (folder == nodes_.end()) return -ENOENT;
  if (!folder->second.folder) return -ENOTDIR;
  // A folder that cannot be listed still opens; the refusal comes when it is listed.
  int fd = next_fd_++;
  descriptors_[fd] = Descriptor{key, HostAccess::kRead};
  return fd;
}

std::string MemoryHostFileSystem::path_in(int folder, const std::string& name) {
  Descriptor* descriptor = find(folder);
  if (descriptor == nullptr || !nodes_.at(descriptor->path).folder) return {};
  if (name.empty() || name.find('/') != std::string::npos) return {};
  return canonical(descriptor->path + "/" + name);
}

int MemoryHostFileSystem::open_in(int folder, const std::string& name, HostOpenMode mode) {
  std::string path = path_in(folder, name);
  if (path.empty()) {
    // open counts the call itself, so it is counted here only when open is not reached;
    // list_folder does the same.
    count_call();
    return -EBADF;
  }
  return open(path, mode);
}

HostListing MemoryHostFileSystem::list_folder(int folder) {
  Descriptor* descriptor = find(folder);
  if (descriptor == nullptr) {
    count_call();
    return {-EBADF, {}};
  }
  return list_directory(descriptor->path);
}

HostStatus MemoryHostFileSystem::status_in(int folder, const std::string& name) {
  count_call();
  std::string path = path_in(folder, name);
  if (path.empty()) return HostStatus::failure(-EBADF);
  auto node = nodes_.find(path);
  // The parents need no check, as the held folder is known to exist.
  if (node == nodes_.end()) return HostStatus::failure(-ENOENT);
  return status_of(node->second);
}

int MemoryHostFileSystem::lock(int fd, HostLock) {
  count_call();
  return find(fd) == nullptr ? -EBADF : 0;
}

HostDirectory MemoryHostFileSystem::working_directory() {
  count_call();
  // Relative paths still resolve in this case, from the root: canonical turns "a" into "/a".
  if (working_directory_.empty()) return {-ENOENT, {}};
  return {0, working_directory_};
}

}  // namespace vornel::fuzz
