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
  HostAccess access = HostAccess::kRead;
  HostStatus status;
  std::optional<Refusal> refusal;
};

// One open; a directory or an object that is neither a file nor a character device is refused
// as access is (Linux lets a directory be opened for reading).
Attempt try_open(HostFileSystem& host, const EntryInFolder& at, const std::string& entry,
                 HostOpenMode mode) {
  int fd = host.open_in(at.folder, entry, mode);
  if (fd < 0) return {-1, mode.access, {}, refusal_on_open(-fd)};
  HostStatus status = host.status(fd);
  std::optional<Refusal> refusal;
  if (status.result != 0) {
    refusal = refusal_on_open(-status.result);
  } else if (status.kind == HostFileKind::kDirectory || status.kind == HostFileKind::kOther) {
    refusal = Refusal::kAccessDenied;
  } else {
    return {fd, mode.access, status, std::nullopt};
  }
  (void)host.close(fd);  // the refusal is what gets reported
  return {-1, mode.access, {}, refusal};
}

HostOpen failed_open(std::uint16_t error) {
  HostOpen failed;
  failed.error = error;
  return failed;
}

bool asks_for_less_access(Refusal refusal) {
  return refusal == Refusal::kAccessDenied || refusal == Refusal::kSharingViolation;
}

// Read and write; on an access refusal write only, then read only.
Attempt open_with_falling_access(HostFileSystem& host, const EntryInFolder& at,
                                 const std::string& entry) {
  Attempt attempt;
  for (HostAccess access : {HostAccess::kReadWrite, HostAccess::kWrite, HostAccess::kRead}) {
    attempt = try_open(host, at, entry, {access, HostCreation::kOpenExisting});
    if (!attempt.refusal || !asks_for_less_access(*attempt.refusal)) break;
  }
  return attempt;
}

// Makes the missing file, empty, and closes it again. 0, or the error number to raise; made
// tells whether this call made it (it may have been there after all).
std::uint16_t create_empty(HostFileSystem& host, const EntryInFolder& at, bool& made) {
  made = false;
  int fd = host.open_in(at.folder, at.create_entry, {HostAccess::kWrite, HostCreation::kCreateNew});
  if (fd == -EEXIST) return 0;  // made in the meantime: it is there to be opened
  if (fd < 0) return error_number_for(refusal_on_open(-fd), FileAction::kCreate);
  made = true;
  int closed = host.close(fd);
  if (closed < 0) return error_number_for(refusal_on_open(-closed), FileAction::kCreate);
  return 0;
}

HostOpen outcome(const Attempt& attempt, FileAction action) {
  if (attempt.refusal) return failed_open(error_number_for(*attempt.refusal, action));
  const bool device = attempt.status.kind == HostFileKind::kCharacterDevice;
  return {attempt.fd, device, 0, attempt.access, false, attempt.status};
}

HostOpen open_random(HostFileSystem& host, const EntryInFolder& at, MissingFile missing) {
  Attempt attempt = open_with_falling_access(host, at, at.entry);
  if (attempt.refusal != Refusal::kFileMissing) return outcome(attempt, FileAction::kOpenRandom);
  // A file that seems missing where a folder on the way could not be listed may only be named
  // differently: an empty one made beside it would stand in for it.
  if (at.create_entry.empty())
    return outcome({-1, {}, {}, Refusal::kAccessDenied}, FileAction::kOpenRandom);
  if (missing == MissingFile::kNotFound) return failed_open(error::kFileNotFound);
  bool made = false;
  if (std::uint16_t error = create_empty(host, at, made)) return failed_open(error);
  attempt = open_with_falling_access(host, at, at.create_entry);
  HostOpen opened = outcome(attempt, FileAction::kOpenRandom);
  opened.created = made && opened.error == 0;
  return opened;
}

}  // namespace

HostOpen open_on_host(HostFileSystem& host, const EntryInFolder& at, FileMode mode,
                      MissingFile missing) {
  switch (mode) {
    case FileMode::kInput:
      return outcome(try_open(host, at, at.entry, {HostAccess::kRead, HostCreation::kOpenExisting}),
                     FileAction::kOpenInput);
    case FileMode::kOutput:
      return outcome(
          try_open(host, at, at.entry, {HostAccess::kWrite, HostCreation::kCreateOrTruncate}),
          FileAction::kOpenRandom);
    case FileMode::kAppend:
      return outcome(
          try_open(host, at, at.entry, {HostAccess::kWrite, HostCreation::kOpenOrCreate}),
          FileAction::kOpenRandom);
    case FileMode::kRandom:
    case FileMode::kBinary:
      return open_random(host, at, missing);
  }
  return failed_open(error::kBadFileMode);
}

}  // namespace vornel
