// The call log: each call is written down before it is passed on.
#include "tests/faults/call_log.h"

#include "tests/support/fault_injecting_host.h"

namespace vornel::testing {

// Every logged override calls this before its inner call, so a call that then fails is still in
// the log, and the hook can change the files before the host acts.
void CallLog::note(HostCall kind, std::string path, HostOpenMode mode, std::int64_t offset,
                   bool in_held_folder) {
  // Numbering is per kind and starts at 1: an open followed by an open_in gives kOpen 1 and 2,
  // since both log that kind.
  int nth = ++counts_[static_cast<std::size_t>(kind)];
  calls_.push_back({kind, nth, std::move(path), mode, offset, in_held_folder});
  // The reference points into calls_, so it holds only until the next call is logged.
  if (hook_) hook_(calls_.back());
}

int CallLog::open(const std::string& path, HostOpenMode mode) {
  note(HostCall::kOpen, path, mode);
  return inner_.open(path, mode);
}

std::int64_t CallLog::pread(int fd, char* bytes, std::size_t count, std::int64_t offset) {
  note(HostCall::kPread, {}, {}, offset);
  return inner_.pread(fd, bytes, count, offset);
}

std::int64_t CallLog::pwrite(int fd, const char* bytes, std::size_t count, std::int64_t offset) {
  note(HostCall::kPwrite, {}, {}, offset);
  return inner_.pwrite(fd, bytes, count, offset);
}

int CallLog::close(int fd) {
  auto folder = folders_.find(fd);
  if (folder != folders_.end()) {
    note(HostCall::kClose, folder->second);
    // Descriptor numbers are reused, so the entry must go, or a later file with this number would
    // have its close logged with the folder's path. It goes after the note, which reads it.
    folders_.erase(folder);
  } else {
    note(HostCall::kClose);
  }
  return inner_.close(fd);
}

HostStatus CallLog::status(int fd) {
  note(HostCall::kStatus);
  return inner_.status(fd);
}

int CallLog::sync_data(int fd) {
  note(HostCall::kSyncData);
  return inner_.sync_data(fd);
}

HostListing CallLog::list_directory(const std::string& path) {
  note(HostCall::kListDirectory, path);
  return inner_.list_directory(path);
}

int CallLog::open_folder(const std::string& path) {
  note(HostCall::kOpenFolder, path);
  int fd = inner_.open_folder(path);
  // The descriptor is known only now, after the logging; a failed open is logged but holds
  // nothing.
  if (fd >= 0) folders_[fd] = path;
  return fd;
}

int CallLog::open_in(int folder, const std::string& name, HostOpenMode mode) {
  note(HostCall::kOpen, name, mode, 0, true);
  return inner_.open_in(folder, name, mode);
}

HostListing CallLog::list_folder(int folder) {
  auto held = folders_.find(folder);
  // A descriptor that is not in folders_ is logged with an empty path.
  note(HostCall::kListDirectory, held != folders_.end() ? held->second : std::string(), {}, 0,
       true);
  return inner_.list_folder(folder);
}

HostStatus CallLog::status_in(int folder, const std::string& name) {
  note(HostCall::kStatus, name, {}, 0, true);
  return inner_.status_in(folder, name);
}

int CallLog::lock(int fd, HostLock lock) {
  note(HostCall::kLock);
  return inner_.lock(fd, lock);
}

HostDirectory CallLog::working_directory() {
  note(HostCall::kWorkingDirectory);
  return inner_.working_directory();
}

}  // namespace vornel::testing
