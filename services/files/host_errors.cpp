// The errno table and the table of error numbers by refusal and file action.
#include "services/files/host_errors.h"

#include <array>
#include <cerrno>

#include "services/runtime/run_error.h"

namespace vornel {

namespace {

struct ErrnoRow {
  int error;
  Refusal on_open;
  Refusal on_transfer;
};

// EROFS refuses an open for writing like any access refusal, so a random open retries with
// less access; on a write it is the write-protected medium. EBADF on a transfer means the file
// was opened without the access the transfer needs (a random file opened read-only).
constexpr ErrnoRow kErrnoRows[] = {
    {ENOENT, Refusal::kFileMissing, Refusal::kOther},
    {ENOTDIR, Refusal::kPathMissing, Refusal::kOther},
    {ENAMETOOLONG, Refusal::kPathMissing, Refusal::kOther},
    {ELOOP, Refusal::kPathMissing, Refusal::kOther},
    {EACCES, Refusal::kAccessDenied, Refusal::kAccessDenied},
    {EPERM, Refusal::kAccessDenied, Refusal::kAccessDenied},
    {EISDIR, Refusal::kAccessDenied, Refusal::kAccessDenied},
    {EBADF, Refusal::kAccessDenied, Refusal::kAccessDenied},
    {EROFS, Refusal::kAccessDenied, Refusal::kWriteProtected},
    {EBUSY, Refusal::kSharingViolation, Refusal::kSharingViolation},
    {ETXTBSY, Refusal::kSharingViolation, Refusal::kSharingViolation},
    {EMFILE, Refusal::kNoFreeHandle, Refusal::kOther},
    {ENFILE, Refusal::kNoFreeHandle, Refusal::kOther},
    {ENOSPC, Refusal::kNoRoom, Refusal::kNoRoom},
#ifdef EDQUOT
    {EDQUOT, Refusal::kNoRoom, Refusal::kNoRoom},
#endif
    {EFBIG, Refusal::kOther, Refusal::kNoRoom},
    {EIO, Refusal::kDeviceProblem, Refusal::kDeviceProblem},
#ifdef ENOMEDIUM
    {ENOMEDIUM, Refusal::kDriveNotReady, Refusal::kDriveNotReady},
#endif
    {ENXIO, Refusal::kDriveNotReady, Refusal::kDriveNotReady},
    {ENODEV, Refusal::kUnitMissing, Refusal::kUnitMissing},
};

const ErrnoRow* row_of(int error) {
  for (const ErrnoRow& row : kErrnoRows) {
    if (row.error == error) return &row;
  }
  return nullptr;
}

using error::kDeviceIoError, error::kDeviceUnavailable, error::kDiskFull, error::kDiskNotReady,
    error::kFileNotFound, error::kPathFileAccessError, error::kPathNotFound,
    error::kPermissionDenied, error::kTooManyFiles;

constexpr std::size_t kActions = 6;

// Columns: open input, open random, create, read, write, close.
struct NumberRow {
  Refusal refusal;
  std::array<std::uint16_t, kActions> numbers;
};

constexpr std::uint16_t k75 = kPathFileAccessError;

constexpr std::array<NumberRow, 11> kNumberRows{{
    {Refusal::kPathMissing, {kPathNotFound, kPathNotFound, k75, k75, k75, k75}},
    {Refusal::kFileMissing, {kFileNotFound, kFileNotFound, kFileNotFound, k75, k75, k75}},
    {Refusal::kAccessDenied, {k75, k75, k75, k75, k75, k75}},
    {Refusal::kSharingViolation,
     {kPermissionDenied, kPermissionDenied, k75, kPermissionDenied, kPermissionDenied,
      kPermissionDenied}},
    {Refusal::kNoFreeHandle, {kFileNotFound, k75, k75, k75, k75, k75}},
    // No room for a new directory entry is "too many files"; a write without room is short.
    {Refusal::kNoRoom, {kFileNotFound, k75, kTooManyFiles, k75, kDiskFull, k75}},
    {Refusal::kWriteProtected,
     {kPermissionDenied, kPermissionDenied, kPermissionDenied, kPermissionDenied, kPermissionDenied,
      kPermissionDenied}},
    {Refusal::kUnitMissing,
     {kDeviceUnavailable, kDeviceUnavailable, kDeviceUnavailable, kDeviceUnavailable,
      kDeviceUnavailable, kDeviceUnavailable}},
    {Refusal::kDriveNotReady,
     {kDiskNotReady, kDiskNotReady, kDiskNotReady, kDiskNotReady, kDiskNotReady, kDiskNotReady}},
    {Refusal::kDeviceProblem,
     {kDeviceIoError, kDeviceIoError, kDeviceIoError, kDeviceIoError, kDeviceIoError,
      kDeviceIoError}},
    {Refusal::kOther, {kFileNotFound, k75, k75, k75, k75, k75}},
}};

}  // namespace

Refusal refusal_on_open(int error) {
  const ErrnoRow* row = row_of(error);
  return row != nullptr ? row->on_open : Refusal::kOther;
}

Refusal refusal_on_transfer(int error) {
  const ErrnoRow* row = row_of(error);
  return row != nullptr ? row->on_transfer : Refusal::kOther;
}

std::uint16_t error_number_for(Refusal refusal, FileAction action) {
  for (const NumberRow& row : kNumberRows) {
    if (row.refusal == refusal) return row.numbers[static_cast<std::size_t>(action)];
  }
  return k75;
}

}  // namespace vornel
