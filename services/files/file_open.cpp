// The host side of open file: access by mode, retries, creation, and the kind of object opened.
#include "services/files/file_open.h"

#include <cerrno>
#include <optional>

#include "services/files/host_errors.h"
#include "services/runtime/run_error.h"

namespace vornel {

namespace {

struct Attempt {
  int fd = -1;
  bool character_device = false;
  std::optional<Refusal> refusal;
};

// One open; a directory or an object that is neither a file nor a character device is refused
// as access is (Linux lets a directory be opened for reading).
Attempt try_open(HostFileSystem& host, const std::string& path, HostOpenMode mode) {
  int fd = host.open(path, mode);
  if (fd < 0) return {-1, false, refusal_on_open(-fd)};
  HostStatus status = host.status(fd);
  std::optional<Refusal> refusal;
  if (status.result != 0) {
    refusal = refusal_on_open(-status.result);
  } else if (status.kind == HostFileKind::kDirectory || status.kind == HostFileKind::kOther) {
    refusal = Refusal::kAccessDenied;
  } else {
    return {fd, status.kind == HostFileKind::kCharacterDevice, std::nullopt};
  }
  (void)host.close(fd);  // the refusal is what gets reported
  return {-1, false, refusal};
}

bool asks_for_less_access(Refusal refusal) {
  return refusal == Refusal::kAccessDenied || refusal == Refusal::kSharingViolation;
}

// Read and write; on an access refusal write only, then read only.
Attempt open_with_falling_access(HostFileSystem& host, const std::string& path) {
  Attempt attempt;
  for (HostAccess access : {HostAccess::kReadWrite, HostAccess::kWrite, HostAccess::kRead}) {
    attempt = try_open(host, path, {access, HostCreation::kOpenExisting});
    if (!attempt.refusal || !asks_for_less_access(*attempt.refusal)) break;
  }
  return attempt;
}

// Makes the missing file, empty, and closes it again. 0, or the error number to raise.
std::uint16_t create_empty(HostFileSystem& host, const std::string& path) {
  int fd = host.open(path, {HostAccess::kWrite, HostCreation::kCreateNew});
  if (fd == -EEXIST) return 0;  // made in the meantime: it is there to be opened
  if (fd < 0) return error_number_for(refusal_on_open(-fd), FileAction::kCreate);
  int closed = host.close(fd);
  if (closed < 0) return error_number_for(refusal_on_open(-closed), FileAction::kCreate);
  return 0;
}

HostOpen outcome(const Attempt& attempt, FileAction action) {
  if (attempt.refusal) return {-1, false, error_number_for(*attempt.refusal, action)};
  return {attempt.fd, attempt.character_device, 0};
}

HostOpen open_random(HostFileSystem& host, const HostPath& located) {
  Attempt attempt = open_with_falling_access(host, located.path);
  if (attempt.refusal == Refusal::kFileMissing && !located.may_create) {
    attempt.refusal = Refusal::kAccessDenied;
  } else if (attempt.refusal == Refusal::kFileMissing) {
    if (std::uint16_t error = create_empty(host, located.create_path)) return {-1, false, error};
    attempt = open_with_falling_access(host, located.create_path);
  }
  return outcome(attempt, FileAction::kOpenRandom);
}

}  // namespace

HostOpen open_on_host(HostFileSystem& host, const HostPath& located, FileMode mode) {
  const std::string& path = located.path;
  switch (mode) {
    case FileMode::kInput:
      return outcome(try_open(host, path, {HostAccess::kRead, HostCreation::kOpenExisting}),
                     FileAction::kOpenInput);
    case FileMode::kOutput:
      return outcome(try_open(host, path, {HostAccess::kWrite, HostCreation::kCreateOrTruncate}),
                     FileAction::kOpenRandom);
    case FileMode::kAppend:
      return outcome(try_open(host, path, {HostAccess::kWrite, HostCreation::kOpenOrCreate}),
                     FileAction::kOpenRandom);
    case FileMode::kRandom:
    case FileMode::kBinary:
      return open_random(host, located);
  }
  return {-1, false, error::kBadFileMode};
}

}  // namespace vornel
