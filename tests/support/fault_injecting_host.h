// The fault-injecting host for tests: passes every call to another host, counts the calls of
// each kind, writes each call down in order, keeps track of the descriptors still open, and
// fails chosen calls, so that every refusal the host can give is reachable in tests. Whole-run
// fault tests read one clean run's log to know which operation each numbered call belongs to.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "services/files/host_file_system.h"

namespace vornel {

// The kinds of host call, for counting and for failing them. An open in a held folder counts
// as an open, the listing of a held folder as a listing, the status of a name in it as a status.
enum class HostCall {
  kOpen,
  kPread,
  kPwrite,
  kClose,
  kStatus,
  kListDirectory,
  kWorkingDirectory,
  kSyncData,
  kOpenFolder,
  kLock
};
inline constexpr std::size_t kHostCallKinds = 10;

// One call as the log writes it down: its kind, and for opens and listings the host path and
// what the open asks for. Opens and statuses in a held folder are written with the entry's name
// as their path, the listing and the close of a held folder with the folder's path.
struct LoggedCall {
  HostCall kind;
  int nth;                      // the number of this call among the calls of its kind, from 1
  std::string path;             // opens and listings, and closes of held folders; empty otherwise
  HostOpenMode mode{};          // opens
  std::int64_t offset = 0;      // transfers
  bool in_held_folder = false;  // an open, listing or status of an entry in a held folder
};

// Called with each call once it is written down, before any fault is chosen for it and before
// it is passed on.
using CallHook = std::function<void(const LoggedCall&)>;

// Passes every call to another host, counts the calls of each kind, writes them down, keeps
// track of the descriptors still open, and fails chosen calls. A failed close still closes the
// descriptor, as the host's own close does; other failed calls never reach the inner host.
class FaultInjectingHostFileSystem : public ForwardingHostFileSystem {
 public:
  enum class Repeat { kOnce, kFromThenOn };

  explicit FaultInjectingHostFileSystem(HostFileSystem& inner, CallHook hook = {})
      : ForwardingHostFileSystem(inner), hook_(std::move(hook)) {}

  // The nth call of this kind from now on (1 = the next one) fails with the error code
  // (a positive errno value); with kFromThenOn every later call of the kind fails too.
  // Faults planned for different calls of a kind add up.
  void fail(HostCall kind, int nth, int error, Repeat repeat = Repeat::kOnce);
  // The nth transfer of this kind from now on (kPread or kPwrite) moves at most max_bytes.
  void shorten(HostCall kind, int nth, std::size_t max_bytes);
  // Removes every planned fault.
  void heal();

  [[nodiscard]] int calls(HostCall kind) const { return calls_[index(kind)]; }
  // Every call made so far, in order, failed ones too.
  [[nodiscard]] const std::vector<LoggedCall>& log() const { return log_; }
  // Descriptors that this host opened and that are not closed yet.
  [[nodiscard]] std::size_t open_descriptors() const { return descriptors_.size(); }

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
  [[nodiscard]] int open_folder(const std::string& path) override;
  [[nodiscard]] int open_in(int folder, const std::string& name, HostOpenMode mode) override;
  [[nodiscard]] HostListing list_folder(int folder) override;
  [[nodiscard]] HostStatus status_in(int folder, const std::string& name) override;
  [[nodiscard]] int lock(int fd, HostLock lock) override;

 private:
  struct Fault {
    HostCall kind;
    int call;       // the number of the call of its kind that it hits, counted from the start
    int error = 0;  // errno to return, or 0 for a shortened transfer
    std::size_t max_bytes = 0;
    Repeat repeat = Repeat::kOnce;
  };

  static std::size_t index(HostCall kind) { return static_cast<std::size_t>(kind); }
  // Writes the call down, counts it and tells which fault, if any, hits it.
  std::optional<Fault> next_call(HostCall kind, std::string path = {}, HostOpenMode mode = {},
                                 std::int64_t offset = 0, bool in_held_folder = false);
  // The path a held folder was opened with; empty for any other descriptor.
  [[nodiscard]] std::string folder_path(int fd) const;

  CallHook hook_;
  std::array<int, kHostCallKinds> calls_{};
  std::vector<LoggedCall> log_;
  std::vector<Fault> faults_;
  std::set<int> descriptors_;
  std::map<int, std::string> folders_;  // the held folders' descriptors and paths
};

}  // namespace vornel
