// The Windows system error codes that file calls give, and the errno each reads as in the host
// file system seam, kept once in one list: a line per code with our constant, the system's name,
// the documented number and the errno. The constants and the table are made from it here, and the
// Windows host checks it against the system's own numbers, so the table is pure code, testable on
// every host.
//
// The errno is chosen so that the record-file services' own errno table (host_errors.cpp) reads
// it as the DOS refusal the code stands for: a missing folder as ENOTDIR (path not found), a
// sharing or lock violation as EBUSY, a drive not ready as ENXIO, a write-protected medium as
// EROFS, a hardware or media problem as EIO.
#pragma once

#include <cerrno>
#include <cstdint>

// X(constant, system name, number, errno) for each code. The system names and the errno values
// are read only where the list is expanded with them (the Windows host; the table). A full table
// of shared files (36) is no free handle; a read past the end (38) gives 0 bytes before this code
// is seen; a name the file system cannot hold (123) names no file there; a file being deleted
// (303) opens for no one until its last handle closes.
// clang-format off
#define VORNEL_WINDOWS_ERRORS(X) \
  X(kInvalidFunction, ERROR_INVALID_FUNCTION, 1, EINVAL) \
  X(kFileNotFound, ERROR_FILE_NOT_FOUND, 2, ENOENT) \
  X(kPathNotFound, ERROR_PATH_NOT_FOUND, 3, ENOTDIR) \
  X(kTooManyOpenFiles, ERROR_TOO_MANY_OPEN_FILES, 4, EMFILE) \
  X(kAccessDenied, ERROR_ACCESS_DENIED, 5, EACCES) \
  X(kInvalidHandle, ERROR_INVALID_HANDLE, 6, EBADF) \
  X(kNotEnoughMemory, ERROR_NOT_ENOUGH_MEMORY, 8, ENOMEM) \
  X(kInvalidAccess, ERROR_INVALID_ACCESS, 12, EACCES) \
  X(kOutOfMemory, ERROR_OUTOFMEMORY, 14, ENOMEM) \
  X(kInvalidDrive, ERROR_INVALID_DRIVE, 15, ENODEV) \
  X(kNoMoreFiles, ERROR_NO_MORE_FILES, 18, ENOENT) \
  X(kWriteProtect, ERROR_WRITE_PROTECT, 19, EROFS) \
  X(kBadUnit, ERROR_BAD_UNIT, 20, ENODEV) \
  X(kNotReady, ERROR_NOT_READY, 21, ENXIO) \
  X(kBadCommand, ERROR_BAD_COMMAND, 22, EIO) \
  X(kCrc, ERROR_CRC, 23, EIO) \
  X(kBadLength, ERROR_BAD_LENGTH, 24, EIO) \
  X(kSeek, ERROR_SEEK, 25, EIO) \
  X(kNotDosDisk, ERROR_NOT_DOS_DISK, 26, EIO) \
  X(kSectorNotFound, ERROR_SECTOR_NOT_FOUND, 27, EIO) \
  X(kOutOfPaper, ERROR_OUT_OF_PAPER, 28, EIO) \
  X(kWriteFault, ERROR_WRITE_FAULT, 29, EIO) \
  X(kReadFault, ERROR_READ_FAULT, 30, EIO) \
  X(kGenFailure, ERROR_GEN_FAILURE, 31, EIO) \
  X(kSharingViolation, ERROR_SHARING_VIOLATION, 32, EBUSY) \
  X(kLockViolation, ERROR_LOCK_VIOLATION, 33, EBUSY) \
  X(kWrongDisk, ERROR_WRONG_DISK, 34, EIO) \
  X(kSharingBufferExceeded, ERROR_SHARING_BUFFER_EXCEEDED, 36, ENFILE) \
  X(kHandleEof, ERROR_HANDLE_EOF, 38, EIO) \
  X(kHandleDiskFull, ERROR_HANDLE_DISK_FULL, 39, ENOSPC) \
  X(kNotSupported, ERROR_NOT_SUPPORTED, 50, EINVAL) \
  X(kBadNetPath, ERROR_BAD_NETPATH, 53, ENOTDIR) \
  X(kDevNotExist, ERROR_DEV_NOT_EXIST, 55, ENODEV) \
  X(kNetworkAccessDenied, ERROR_NETWORK_ACCESS_DENIED, 65, EACCES) \
  X(kBadNetName, ERROR_BAD_NET_NAME, 67, ENOTDIR) \
  X(kFileExists, ERROR_FILE_EXISTS, 80, EEXIST) \
  X(kInvalidParameter, ERROR_INVALID_PARAMETER, 87, EINVAL) \
  X(kDiskFull, ERROR_DISK_FULL, 112, ENOSPC) \
  X(kInvalidName, ERROR_INVALID_NAME, 123, ENOENT) \
  X(kNegativeSeek, ERROR_NEGATIVE_SEEK, 131, EINVAL) \
  X(kBadPathname, ERROR_BAD_PATHNAME, 161, ENOTDIR) \
  X(kAlreadyExists, ERROR_ALREADY_EXISTS, 183, EEXIST) \
  X(kFilenameExcedRange, ERROR_FILENAME_EXCED_RANGE, 206, ENAMETOOLONG) \
  X(kDirectory, ERROR_DIRECTORY, 267, ENOTDIR) \
  X(kDeletePending, ERROR_DELETE_PENDING, 303, EACCES) \
  X(kOperationAborted, ERROR_OPERATION_ABORTED, 995, EIO) \
  X(kNoMediaInDrive, ERROR_NO_MEDIA_IN_DRIVE, 1112, ENXIO) \
  X(kIoDevice, ERROR_IO_DEVICE, 1117, EIO) \
  X(kDeviceNotConnected, ERROR_DEVICE_NOT_CONNECTED, 1167, ENXIO) \
  X(kCantAccessFile, ERROR_CANT_ACCESS_FILE, 1920, EACCES) \
  X(kCantResolveFilename, ERROR_CANT_RESOLVE_FILENAME, 1921, ELOOP) \
  X(kUnrecognizedMedia, ERROR_UNRECOGNIZED_MEDIA, 1785, EIO) \
  X(kDiskQuotaExceeded, ERROR_DISK_QUOTA_EXCEEDED, 1295, ENOSPC)
// clang-format on

namespace vornel {

namespace windows_error {
#define VORNEL_WINDOWS_ERROR_CONSTANT(constant, name, number, error) \
  inline constexpr std::uint32_t constant = number;
VORNEL_WINDOWS_ERRORS(VORNEL_WINDOWS_ERROR_CONSTANT)
#undef VORNEL_WINDOWS_ERROR_CONSTANT
}  // namespace windows_error

// The errno (positive) that a Windows error code reads as; EIO for a code of no row, and for
// 0 (no error told), so that a failure is never read as success.
[[nodiscard]] constexpr int errno_of_windows_error(std::uint32_t code) {
  struct Row {
    std::uint32_t code;
    int error;
  };
#define VORNEL_WINDOWS_ERROR_ROW(constant, name, number, error) {windows_error::constant, error},
  constexpr Row kRows[] = {VORNEL_WINDOWS_ERRORS(VORNEL_WINDOWS_ERROR_ROW)};
#undef VORNEL_WINDOWS_ERROR_ROW
  for (const Row& row : kRows) {
    if (row.code == code) return row.error;
  }
  return EIO;
}

}  // namespace vornel
