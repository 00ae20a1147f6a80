// The table of Windows error codes by errno. The errno is chosen so that the record-file
// services' own errno table (host_errors.cpp) reads it as the DOS refusal the code stands for:
// a missing folder as ENOTDIR (path not found), a sharing or lock violation as EBUSY, a drive
// not ready as ENXIO, a write-protected medium as EROFS, a hardware or media problem as EIO.
#include "services/files/windows_errors.h"

#include <cerrno>

namespace vornel {

namespace {

struct Row {
  std::uint32_t code;
  int error;
};

using namespace windows_error;

constexpr Row kRows[] = {
    {kInvalidFunction, EINVAL},
    {kFileNotFound, ENOENT},
    {kPathNotFound, ENOTDIR},
    {kTooManyOpenFiles, EMFILE},
    {kAccessDenied, EACCES},
    {kInvalidHandle, EBADF},
    {kNotEnoughMemory, ENOMEM},
    {kInvalidAccess, EACCES},
    {kOutOfMemory, ENOMEM},
    {kInvalidDrive, ENODEV},
    {kNoMoreFiles, ENOENT},
    {kWriteProtect, EROFS},
    {kBadUnit, ENODEV},
    {kNotReady, ENXIO},
    {kBadCommand, EIO},
    {kCrc, EIO},
    {kBadLength, EIO},
    {kSeek, EIO},
    {kNotDosDisk, EIO},
    {kSectorNotFound, EIO},
    {kOutOfPaper, EIO},
    {kWriteFault, EIO},
    {kReadFault, EIO},
    {kGenFailure, EIO},
    {kSharingViolation, EBUSY},
    {kLockViolation, EBUSY},
    {kWrongDisk, EIO},
    {kSharingBufferExceeded, ENFILE},  // the system's table of shared files is full
    {kHandleEof, EIO},                 // reads past the end give 0 bytes, not this
    {kHandleDiskFull, ENOSPC},
    {kNotSupported, EINVAL},
    {kBadNetPath, ENOTDIR},
    {kDevNotExist, ENODEV},
    {kNetworkAccessDenied, EACCES},
    {kBadNetName, ENOTDIR},
    {kFileExists, EEXIST},
    {kInvalidParameter, EINVAL},
    {kDiskFull, ENOSPC},
    // A name the file system cannot hold names no file there.
    {kInvalidName, ENOENT},
    {kNegativeSeek, EINVAL},
    {kBadPathname, ENOTDIR},
    {kAlreadyExists, EEXIST},
    {kFilenameExcedRange, ENAMETOOLONG},
    {kDirectory, ENOTDIR},
    // A file being deleted can be opened by no one until its last handle closes.
    {kDeletePending, EACCES},
    {kOperationAborted, EIO},
    {kNoMediaInDrive, ENXIO},
    {kIoDevice, EIO},
    {kDeviceNotConnected, ENXIO},
    {kCantAccessFile, EACCES},
    {kCantResolveFilename, ELOOP},
    {kUnrecognizedMedia, EIO},
    {kDiskQuotaExceeded, ENOSPC},
    {0, EIO},
};

}  // namespace

int errno_of_windows_error(std::uint32_t code) {
  for (const Row& row : kRows) {
    if (row.code == code) return row.error;
  }
  return EIO;
}

}  // namespace vornel
