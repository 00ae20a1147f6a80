// The host's refusals: each errno the host can give, read as one of the reasons that the
// record-file services know, and the error number each reason raises in each file action.
// Pure tables, no host calls.
#pragma once

#include <cstdint>

namespace vornel {

enum class Refusal {
  kPathMissing,       // a directory of the path does not exist
  kFileMissing,       // the file itself does not exist
  kAccessDenied,      // access is denied (or the descriptor's access does not allow it)
  kSharingViolation,  // the file is busy: a sharing or lock violation
  kNoFreeHandle,      // the process or the system has no descriptor left
  kNoRoom,            // no room for the data or for a new directory entry
  kWriteProtected,    // the medium is read-only
  kUnitMissing,       // the unit does not exist
  kDriveNotReady,     // no medium, or the device is not there
  kDeviceProblem,     // a hardware or media problem
  kOther,
};

// How an errno (positive) reads when it comes from an open or a directory lookup.
[[nodiscard]] Refusal refusal_on_open(int error);
// How an errno reads when it comes from a read or write of a record, or a close.
[[nodiscard]] Refusal refusal_on_transfer(int error);

enum class FileAction { kOpenInput, kOpenRandom, kCreate, kRead, kWrite, kClose };

// The error number that a refusal raises in a file action. For a random open this is the
// outcome once the retries with less access are used up.
[[nodiscard]] std::uint16_t error_number_for(Refusal refusal, FileAction action);

}  // namespace vornel
