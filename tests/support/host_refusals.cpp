// The list of errno readings. A symlink loop or a name too long is a path that cannot be
// followed, not a missing file (which a random open would make anew). A read-only medium
// refuses an open like any access refusal, so a random open retries with less access; on a
// write it is the write-protected medium. A descriptor opened without the access a transfer
// needs (EBADF) is an access refusal.
#include "tests/support/host_refusals.h"

#include <array>
#include <cerrno>

namespace vornel::testing {
namespace {

using enum Refusal;

constexpr std::array kReadings{
    ErrnoReading{"ENOENT", ENOENT, kFileMissing, kOther},
    ErrnoReading{"ENOTDIR", ENOTDIR, kPathMissing, kOther},
    ErrnoReading{"ENAMETOOLONG", ENAMETOOLONG, kPathMissing, kOther},
    ErrnoReading{"ELOOP", ELOOP, kPathMissing, kOther},
    ErrnoReading{"EACCES", EACCES, kAccessDenied, kAccessDenied},
    ErrnoReading{"EPERM", EPERM, kAccessDenied, kAccessDenied},
    ErrnoReading{"EISDIR", EISDIR, kAccessDenied, kAccessDenied},
    ErrnoReading{"EBADF", EBADF, kAccessDenied, kAccessDenied},
    ErrnoReading{"EROFS", EROFS, kAccessDenied, kWriteProtected},
    ErrnoReading{"EBUSY", EBUSY, kSharingViolation, kSharingViolation},
    ErrnoReading{"ETXTBSY", ETXTBSY, kSharingViolation, kSharingViolation},
    ErrnoReading{"EMFILE", EMFILE, kNoFreeHandle, kOther},
    ErrnoReading{"ENFILE", ENFILE, kNoFreeHandle, kOther},
    ErrnoReading{"ENOSPC", ENOSPC, kNoRoom, kNoRoom},
#ifdef EDQUOT
    ErrnoReading{"EDQUOT", EDQUOT, kNoRoom, kNoRoom},
#endif
    ErrnoReading{"EFBIG", EFBIG, kOther, kNoRoom},
    ErrnoReading{"EIO", EIO, kDeviceProblem, kDeviceProblem},
#ifdef ENOMEDIUM
    ErrnoReading{"ENOMEDIUM", ENOMEDIUM, kDriveNotReady, kDriveNotReady},
#endif
    ErrnoReading{"ENXIO", ENXIO, kDriveNotReady, kDriveNotReady},
    ErrnoReading{"ENODEV", ENODEV, kUnitMissing, kUnitMissing},
};

const ErrnoReading* reading_of(int error) {
  for (const ErrnoReading& reading : kReadings) {
    if (reading.error == error) return &reading;
  }
  return nullptr;
}

}  // namespace

std::span<const ErrnoReading> errno_readings() {
  return kReadings;
}

Refusal expected_refusal_on_open(int error) {
  const ErrnoReading* reading = reading_of(error);
  return reading != nullptr ? reading->on_open : kOther;
}

Refusal expected_refusal_on_transfer(int error) {
  const ErrnoReading* reading = reading_of(error);
  return reading != nullptr ? reading->on_transfer : kOther;
}

}  // namespace vornel::testing
