// The fault-injecting host: writes each call down, counts the calls of each kind, tracks open
// descriptors and fails the calls that a test has chosen, so every refusal the host can give is
// reachable in tests.
#include "tests/support/fault_injecting_host.h"

#include <algorithm>

namespace vornel {

// Each override follows one path: next_call writes the call down and returns the fault that hits
// it, if there is one, then the override returns the negated error or hands the call to the inner
// host. Faults are stored with absolute call numbers, worked out from the counters when they are
// planned, so a test can plan more of them in the middle of a run. Successful opens enter their
// descriptor in descriptors_, folder opens also keep their path in folders_, and close removes
// both entries.
void FaultInjectingHostFileSystem::fail(HostCall kind, int nth, int error, Repeat repeat) {
  faults_.push_back(Fault{kind, calls(kind) + nth, error, 0, repeat});
}

void FaultInjectingHostFileSystem::shorten(HostCall kind, int nth, std::size_t max_bytes) {
  if (kind != HostCall::kPread && kind != HostCall::kPwrite) return;
  // Error 0 is how pread and pwrite tell a shortened transfer from a failed one. After 4 preads,
  // shorten(kPread, 2, 10) stores call 6.
  faults_.push_back(Fault{kind, calls(kind) + nth, 0, max_bytes, Repeat::kOnce});
}

void FaultInjectingHostFileSystem::heal() {
  // The counters and the log stay as they are, so faults planned later still count from the
  // current call.
  faults_.clear();
}

std::optional<FaultInjectingHostFileSystem::Fault> FaultInjectingHostFileSystem::next_call(
    HostCall kind, std::string path, HostOpenMode mode, std::int64_t offset, bool in_held_folder) {
  log_.push_back({kind, calls_[index(kind)] + 1, std::move(path), mode, offset, in_held_folder});
  // The counter moves only after the hook, so a hook that plans fail(kind, 1, error) for the kind
  // it was called with hits this very call.
  if (hook_) hook_(log_.back());
  int call = ++calls_[index(kind)];
  // The first planned match wins. A kOnce fault stays in the list but cannot hit twice, since the
  // counters only go up.
  for (const Fault& fault : faults_) {
    if (fault.kind != kind) continue;
    if (fault.call == call || (fault.repeat == Repeat::kFromThenOn && fault.call < call)) {
      return fault;
    }
  }
  return std::nullopt;
}

std::string FaultInjectingHostFileSystem::folder_path(int fd) const {
  auto folder = folders_.find(fd);
  return folder != folders_.end() ? folder->second : std::string();
}

int FaultInjectingHostFileSystem::open(const std::string& path, HostOpenMode mode) {
  if (auto fault = next_call(HostCall::kOpen, path, mode)) return -fault->error;
  int fd = inner_.open(path, mode);
  // A negative result is an error code, not a descriptor, and must not count as open.
  if (fd >= 0) descriptors_.insert(fd);
  return fd;
}

std::int64_t FaultInjectingHostFileSystem::pread(int fd, char* bytes, std::size_t count,
                                                 std::int64_t offset) {
  auto fault = next_call(HostCall::kPread, {}, {}, offset);
  if (fault && fault->error != 0) return -fault->error;
  // The limit can only lower the count: a limit of 10 leaves a transfer of 4 bytes at 4.
  if (fault) count = std::min(count, fault->max_bytes);
  return inner_.pread(fd, bytes, count, offset);
}

std::int64_t FaultInjectingHostFileSystem::pwrite(int fd, const char* bytes, std::size_t count,
                                                  std::int64_t offset) {
  auto fault = next_call(HostCall::kPwrite, {}, {}, offset);
  if (fault && fault->error != 0) return -fault->error;
  if (fault) count = std::min(count, fault->max_bytes);
  return inner_.pwrite(fd, bytes, count, offset);
}

int FaultInjectingHostFileSystem::close(int fd) {
  // The folder's path has to be looked up before its entry is erased below.
  auto fault = next_call(HostCall::kClose, folder_path(fd));
  int result = inner_.close(fd);
  descriptors_.erase(fd);
  folders_.erase(fd);
  return fault ? -fault->error : result;
}

HostStatus FaultInjectingHostFileSystem::status(int fd) {
  if (auto fault = next_call(HostCall::kStatus)) return HostStatus::failure(-fault->error);
  return inner_.status(fd);
}

int FaultInjectingHostFileSystem::sync_data(int fd) {
  if (auto fault = next_call(HostCall::kSyncData)) return -fault->error;
  return inner_.sync_data(fd);
}

HostListing FaultInjectingHostFileSystem::list_directory(const std::string& path) {
  if (auto fault = next_call(HostCall::kListDirectory, path)) return {-fault->error, {}};
  return inner_.list_directory(path);
}

int FaultInjectingHostFileSystem::open_folder(const std::string& path) {
  if (auto fault = next_call(HostCall::kOpenFolder, path)) return -fault->error;
  int fd = inner_.open_folder(path);
  if (fd >= 0) {
    descriptors_.insert(fd);
    // Later listings and closes get only the descriptor, so the path is kept here for their log
    // entries.
    folders_[fd] = path;
  }
  return fd;
}

int FaultInjectingHostFileSystem::open_in(int folder, const std::string& name, HostOpenMode mode) {
  if (auto fault = next_call(HostCall::kOpen, name, mode, 0, true)) return -fault->error;
  int fd = inner_.open_in(folder, name, mode);
  if (fd >= 0) descriptors_.insert(fd);
  return fd;
}

HostListing FaultInjectingHostFileSystem::list_folder(int folder) {
  if (auto fault = next_call(HostCall::kListDirectory, folder_path(folder), {}, 0, true)) {
    return {-fault->error, {}};
  }
  return inner_.list_folder(folder);
}

HostStatus FaultInjectingHostFileSystem::status_in(int folder, const std::string& name) {
  if (auto fault = next_call(HostCall::kStatus, name, {}, 0, true)) {
    return HostStatus::failure(-fault->error);
  }
  return inner_.status_in(folder, name);
}

int FaultInjectingHostFileSystem::lock(int fd, HostLock lock) {
  if (auto fault = next_call(HostCall::kLock)) return -fault->error;
  return inner_.lock(fd, lock);
}

HostDirectory FaultInjectingHostFileSystem::working_directory() {
  if (auto fault = next_call(HostCall::kWorkingDirectory)) return {-fault->error, {}};
  return inner_.working_directory();
}

}  // namespace vornel
