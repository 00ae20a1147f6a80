// A host file system decorator that writes down every call made through it, in order: its
// kind, and for opens and listings the host path and what the open asks for. Whole-run fault tests
// read one clean run's log to know which operation each numbered call belongs to.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/files/host_file_system.h"
#include "tests/support/fault_injecting_host.h"

namespace vornel::testing {

struct LoggedCall {
  HostCall kind;
  int nth;                      // the number of this call among the calls of its kind, from 1
  std::string path;             // opens and listings, and closes of held folders; empty otherwise
  HostOpenMode mode{};          // opens
  std::int64_t offset = 0;      // transfers
  bool in_held_folder = false;  // an open, listing or status of an entry in a held folder
};

// Called with each call once it is written down, before it is passed on.
using CallHook = std::function<void(const LoggedCall&)>;

class CallLog : public HostFileSystem {
 public:
  explicit CallLog(HostFileSystem& inner, CallHook hook = {})
      : inner_(inner), hook_(std::move(hook)) {}

  [[nodiscard]] const std::vector<LoggedCall>& calls() const { return calls_; }
  [[nodiscard]] int count(HostCall kind) const { return counts_[static_cast<std::size_t>(kind)]; }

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
  [[nodiscard]] std::string drive_mappings() override { return inner_.drive_mappings(); }
  [[nodiscard]] std::optional<HostDrives> own_drives() override { return inner_.own_drives(); }
  [[nodiscard]] HostCharset name_charset() override { return inner_.name_charset(); }
  // Opens and statuses in a held folder are logged with the entry's name as their path, the
  // listing and the close of a held folder with the folder's path.
  [[nodiscard]] int open_folder(const std::string& path) override;
  [[nodiscard]] int open_in(int folder, const std::string& name, HostOpenMode mode) override;
  [[nodiscard]] HostListing list_folder(int folder) override;
  [[nodiscard]] HostStatus status_in(int folder, const std::string& name) override;
  [[nodiscard]] int lock(int fd, HostLock lock) override;

 private:
  void note(HostCall kind, std::string path = {}, HostOpenMode mode = {}, std::int64_t offset = 0,
            bool in_held_folder = false);

  HostFileSystem& inner_;
  CallHook hook_;
  std::map<int, std::string> folders_;  // the held folders' descriptors and paths
  std::vector<LoggedCall> calls_;
  std::array<int, kHostCallKinds> counts_{};
};

}  // namespace vornel::testing
